#pragma once
#include "FormSlot.h"
#include "ReferenceList.h"
#include <memory>

namespace Ui {
class TfrmUsers;
}

// The shift users (the clerks whose id is typed on postings); shown modally.
class TfrmUsers : public TReferenceListForm {
    Q_OBJECT
public:
    explicit TfrmUsers(QWidget* parent = nullptr);
    ~TfrmUsers() override;

    // The grid's pop-up menu (New, Change, Delete).
    QMenu* Popup() const { return Tabs().first()->Popup(); }

public slots:
    void FormShow() override;
    void btnCloseClick();

private:
    std::unique_ptr<Ui::TfrmUsers> ui;
};

extern TFormSlot<TfrmUsers> frmUsers;
