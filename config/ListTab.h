#pragma once
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

#include "DataGrid.h"

// Left and right aligned cells of the list grids, and the caption of a list with no row picked.
inline const Qt::Alignment kAlignLeft = Qt::AlignLeft | Qt::AlignVCenter;
inline const Qt::Alignment kAlignRight = Qt::AlignRight | Qt::AlignVCenter;
inline const QString kNothingSelected = QStringLiteral("Nothing Selected");

class QAction;
class QDialog;
class QMenu;
class QPushButton;
class TCustomADODataSet;
class TDataSource;

// One list of a list form: a grid with New, Change and Delete, its pop-up menu and its modal
// dialog. A code list only names its selected description (SelDesc) and its dialog is a
// TCodeListDialog: a click takes the clicked cell into the dialog's edit and the description, and
// the selection is cleared after every action. Other lists say what a click takes and what
// counts as a selection.
struct TListTabSpec {
    TDataGrid* Grid = nullptr;
    QPushButton* BtnNew = nullptr;
    QPushButton* BtnChange = nullptr;
    QPushButton* BtnDelete = nullptr;
    QString PopupName = {};
    TCustomADODataSet* DataSet = nullptr;
    TDataSource* Source = nullptr;
    QVector<TGridColumn> Columns = {};
    // The dialog, found through its global instance pointer when needed.
    std::function<QDialog*()> Dialog = {};
    QString* Mode = nullptr;
    QString CreateMode = QStringLiteral("CREATE");
    QString UpdateMode = QStringLiteral("UPDATE");
    QString* SelDesc = nullptr; // a code list's selected description
    // Copies data row `row` (clicked in `column`) into the selection and the dialog.
    std::function<void(int column, int row)> Take = {};
    // A click on a data cell needs a column above 0 as well (a right click always does).
    bool ClickNeedsColumn = false;
    // A click outside the data rows empties the selection.
    std::function<void()> ClickElsewhere = {};
    std::function<bool()> CanChange = {};
    std::function<bool()> CanDelete = {};
    // Empties the selection and the dialog's fields; empty: the selection stays after every action.
    std::function<void()> ClearSelection = {};
    bool* InUse = nullptr;
    void (*CheckInUse)() = nullptr;
    void (*Delete)() = nullptr;
    std::function<void()> BeforeDelete = {}; // hands the selection to the delete's globals
    std::function<void()> OnInUse = {};      // clears the dialog's field after the refusal
    std::function<void()> AfterDelete = {};  // resets the dialog after a delete
    std::function<QString()> ConfirmName = {};
    QString NoChangeText = {};
    QString NoChangeCaption = QStringLiteral("Nothing Selected");
    QString NoDeleteText = {};
    QString NoDeleteCaption = QStringLiteral("Nothing Selected ");
    int NoSelectionIcon = 0x10;  // MB_ICONERROR
    int NoDeleteIcon = -1;       // -1: NoSelectionIcon
    QString InUseText = {};
    QString InUseCaption = {};
    QString ConfirmPrefix = {};  // + ConfirmName() + ConfirmSuffix
    QString ConfirmSuffix = QStringLiteral("?");
    bool Confirm = true;         // false: the delete asks nothing
    int DeleteClearsPanel = -1;  // the status text Delete clears first: -1 the simple text
    // Shows a refusal (text, caption, MB_ icon); by default a message box over the form.
    std::function<void(const QString& text, const QString& caption, int icon)> Tell = {};
    QString NewCaption = QStringLiteral("&New"); // the pop-up item of New
};

// The one behaviour of every list: a click takes a row, a right click takes it and opens the
// pop-up, a double click takes it and changes it; Insert, Return and Delete on the grid are New,
// Change and Delete. The pop-up items are named after the pop-up (popX + New/Change/Delete) and
// New, Change and Delete do nothing while their button is restricted, whichever way they came.
class TListTab : public QObject {
    Q_OBJECT
public:
    TListTab(QWidget* form, TListTabSpec spec);

    const TListTabSpec& Spec() const { return spec_; }
    QMenu* Popup() const { return popup_; }
    QAction* PopupItem(const char* suffix) const;
    // Binds the grid to its data source and (re)opens the list.
    void Bind();
    void Refresh();
    void ClearSelection();

public slots:
    void NewClick();
    void ChangeClick();
    void DeleteClick();

private:
    void take(int column, int row);
    void tell(const QString& text, const QString& caption, int icon) const;

    QWidget* form_;
    TListTabSpec spec_;
    QMenu* popup_;
};
