#pragma once
// The main window over a test database, as the program starts it: the data module connected to the
// fixture's database, the administrator logged in, the window shown. One member per test class.

#include "GlobalText.h"
#include "GridFooters.h"
#include "LoginDlg.h"
#include "Quendles.h"
#include "DataModFixture.h"
#include "SecurityFixture.h"

#include <memory>

// The numbers of the explorer grid's rows, from the number field it shows: a bill list shows its
// reservations' numbers too, a payment list its bills' and reservations'.
inline QStringList ExplorerRowNumbers(const TDataGrid* grid)
{
    QString field = QStringLiteral("(no number field)");
    for (const char* f : {"PayNo", "BillNo", "QuoteId", "GuestNo", "ResvNo"})
        if (grid->ColumnOfField(QString::fromLatin1(f)) > 0) {
            field = QString::fromLatin1(f);
            break;
        }
    QStringList out;
    for (int row = 1; row <= grid->RowCount(); ++row)
        out << CellTextOf(grid, field, row);
    return out;
}

struct TMainWindowFixture : TDataModFixture {
    std::unique_ptr<TSecurityFixture> fx;
    std::unique_ptr<TfrmMainForm> w;

    // The database and its data module; rows are inserted before the window opens.
    void Connect()
    {
        AssignGlobalTexts();
        fx = std::make_unique<TSecurityFixture>();
        openDataMod(fx->Db);
    }
    void OpenWindow()
    {
        TLoginScript login;
        login.Enter("admin", FixturePassword("admin"));
        w = std::make_unique<TfrmMainForm>();
        frmMainForm = w.get();
        w->show();
    }
    // The window goes before the data module it reads.
    void Close()
    {
        frmMainForm = nullptr;
        w.reset();
        closeDataMod();
        fx.reset();
    }
};
