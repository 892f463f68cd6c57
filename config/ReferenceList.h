#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QVector>
#include <functional>

#include "DataGrid.h"

class QMenu;
class QPushButton;
class TCodeListDialog;
class TCustomADODataSet;
class TDataSource;
class TFormPolicy;

// One tab of a reference-list form: a grid over a code list with New, Change and Delete, its
// pop-up menu and its modal dialog.
struct TListTabSpec {
    TDataGrid* Grid = nullptr;
    QPushButton* BtnNew = nullptr;
    QPushButton* BtnChange = nullptr;
    QPushButton* BtnDelete = nullptr;
    QString PopupName;
    TCustomADODataSet* DataSet = nullptr;
    TDataSource* Source = nullptr;
    QVector<TGridColumn> Columns;
    // The dialog, found through its global instance pointer when needed.
    std::function<TCodeListDialog*()> Dialog;
    QString* Mode = nullptr;
    QString* SelDesc = nullptr; // the selected description
    bool* InUse = nullptr;
    void (*CheckInUse)() = nullptr;
    void (*Delete)() = nullptr;
    QString NoChangeText;
    QString NoChangeCaption = QStringLiteral("Nothing Selected");
    QString NoDeleteText;
    QString NoDeleteCaption;
    QString InUseText;
    QString InUseCaption;
    QString ConfirmPrefix; // + the description + "?"
    // What a click on a data row takes; by default the clicked cell becomes the dialog's text and
    // the selected description.
    std::function<void(TDataGrid* grid, TCodeListDialog* dialog, int column, int row)> Take = nullptr;
};

class TReferenceListTab : public QObject {
    Q_OBJECT
public:
    TReferenceListTab(QWidget* form, TListTabSpec spec);

    const TListTabSpec& Spec() const { return spec_; }
    QMenu* Popup() const { return popup_; }
    // Binds the grid to its data source and (re)opens the list.
    void Bind();
    void Refresh();
    void ClearSelection();

public slots:
    void NewClick();
    void ChangeClick();
    void DeleteClick();

private:
    void cellClicked(int column, int row);
    void cellRightClicked(int column, int row);
    void cellDoubleClicked(int column, int row);
    void take(int column, int row);
    TCodeListDialog* dialog() const { return spec_.Dialog(); }

    QWidget* form_;
    TListTabSpec spec_;
    QMenu* popup_;
};

// A list form: tabs of code lists, each bound and opened when the form is shown.
class TReferenceListForm : public QDialog {
    Q_OBJECT
public:
    explicit TReferenceListForm(QWidget* parent = nullptr);
    const QList<TReferenceListTab*>& Tabs() const { return tabs_; }

signals:
    void Shown();

protected:
    TReferenceListTab* AddTab(const TListTabSpec& spec);
    // Binds and opens every tab. With reportConnection, a database error is shown as
    // "There is no valid data base connection: " + its message and the form stays open.
    void ShowTabs(bool reportConnection);
    void showEvent(QShowEvent* event) override;

private:
    void applyPolicy();
    QList<TReferenceListTab*> tabs_;
    TFormPolicy* policy_ = nullptr;
};
