#pragma once
#include <QList>

#include "ListTab.h"
#include "QnForm.h"

// A list form: its lists (TListTab), each button linked with its pop-up item for the form's policy.
class TReferenceListForm : public TQnForm {
    Q_OBJECT
public:
    explicit TReferenceListForm(QWidget* parent = nullptr);
    const QList<TListTab*>& Tabs() const { return tabs_; }

protected:
    TListTab* AddTab(const TListTabSpec& spec);
    // Binds and opens every list. With reportConnection, a database error is shown as
    // "There is no valid data base connection: " + its message and the form stays open.
    void ShowTabs(bool reportConnection);

private:
    QList<TListTab*> tabs_;
};
