#pragma once
#include "QnForm.h"
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;

// What makes one code-list dialog: its edit, the globals it shares with its list and the data
// module, its texts and its procedures.
struct TCodeListDialogSpec {
    QLineEdit* Edit = nullptr;
    QString* Mode = nullptr;    // "CREATE" or "UPDATE", set by the list
    QString* NewText = nullptr; // receives the trimmed text before the duplicate check
    QString NewCaption;
    QString ChangeCaption;
    QString RequiredText;
    QString RequiredCaption;
    QString DuplicateText;
    QString DuplicateCaption;
    void (*CheckExists)() = nullptr;
    void (*Insert)() = nullptr;
    void (*Update)() = nullptr;
    // The dialog's own validation routine, run by Save; the shared checks (Validate) when empty.
    std::function<void()> Validate = nullptr;
};

// The modal "New"/"Change" dialog of a code list: one text, required, unique ignoring case.
// Save validates, then inserts (and stays open for the next entry) or updates (and closes).
class TCodeListDialog : public TQnForm {
    Q_OBJECT
public:
    explicit TCodeListDialog(QWidget* parent = nullptr);

    QLineEdit* Edit() const { return spec_.Edit; }
    // Empties the input fields (after a save, by Cancel and by the list's clearing).
    virtual void ClearFields();

public slots:
    void FormShow() override;
    void btnSaveClick();
    void btnCancelClick();

protected:
    // Called by the concrete dialog's constructor once its layout is set up.
    void Configure(const TCodeListDialogSpec& spec, QPushButton* save, QPushButton* cancel);
    void reject() override;

    // Resets DuplicateFound and sets it for a missing or duplicate text, with its message.
    void Validate();
    virtual void StoreNewText();
    // After the duplicate message: the dialog stays open with the focus on the edit.
    virtual void OnDuplicate();

    TCodeListDialogSpec spec_;
};
