#pragma once
#include <QDialog>
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

#include "DataGrid.h"

class QMenu;
class QPushButton;
class TCustomADODataSet;
class TDataSource;

// One tab of a list form whose rows carry several fields or a user key (rooms, rates, services,
// tax rates, currencies): a grid with New, Change and Delete, its pop-up menu and its modal dialog.
// What a click takes, what counts as a selection and what is cleared afterwards is the list's own.
struct TRecordTabSpec {
    TDataGrid* Grid = nullptr;
    QPushButton* BtnNew = nullptr;
    QPushButton* BtnChange = nullptr;
    QPushButton* BtnDelete = nullptr;
    QString PopupName = {};
    TCustomADODataSet* DataSet = nullptr;
    TDataSource* Source = nullptr;
    QVector<TGridColumn> Columns = {};
    std::function<QDialog*()> Dialog = {};
    QString* Mode = nullptr;
    QString CreateMode = QStringLiteral("CREATE");
    QString UpdateMode = QStringLiteral("UPDATE");
    // Copies data row `row` into the selection (and the dialog, where the list fills it).
    std::function<void(int row)> Take = {};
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
    int NoSelectionIcon = 0x10; // MB_ICONERROR
    QString InUseText = {};
    QString InUseCaption = {};
    QString ConfirmPrefix = {}; // + ConfirmName() + "?"
    int DeleteClearsPanel = -1; // the status text Delete clears first: -1 the simple text
};

class TRecordListTab : public QObject {
    Q_OBJECT
public:
    TRecordListTab(QWidget* form, TRecordTabSpec spec);

    const TRecordTabSpec& Spec() const { return spec_; }
    QMenu* Popup() const { return popup_; }
    void Bind();
    void Refresh();
    void ClearSelection();

public slots:
    void NewClick();
    void ChangeClick();
    void DeleteClick();

private:
    void take(int row);

    QWidget* form_;
    TRecordTabSpec spec_;
    QMenu* popup_;
};

// A set-up dialog shown modally by its list: FormShow runs on every showing the program asks for
// (not when the desktop restores the window).
class TSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSetupDialog(QWidget* parent = nullptr);

signals:
    void Shown();

protected:
    void showEvent(QShowEvent* event) override;
    // A validation failure: the error box, DuplicateFound set, the focus on the field. False.
    bool Refuse(const QString& text, const QString& caption, QWidget* focus);
    // Save: nothing in any other mode; after a passed validation the insert, then afterInsert and the
    // dialog stays open for the next entry, or the update, then afterUpdate and the dialog closes. A
    // write that failed keeps what was typed and the dialog open.
    void SaveByMode(const QString& mode, const QString& createMode, const QString& updateMode,
                    const std::function<bool()>& validate, void (*insert)(), void (*update)(),
                    const std::function<void()>& afterInsert, const std::function<void()>& afterUpdate = {});
};
