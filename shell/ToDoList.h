#pragma once
#include "FormSlot.h"
#include "QnForm.h"

#include <memory>

namespace Ui {
class TfrmToDo;
}

// "To Do List": one free-text task list shared by every user, kept as the letter template "TODO".
class TfrmToDo : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmToDo(QWidget* parent = nullptr);
    ~TfrmToDo() override;

    static constexpr int MaxLength = 900;
    void LoadToDoText();

public slots:
    void FormShow() override;
    void btnSaveClick();
    void btnPrintClick();

private:
    std::unique_ptr<Ui::TfrmToDo> ui;
    QString emailFlag_; // the row's own flag, written back as it was
};

extern TFormSlot<TfrmToDo> frmToDo;
