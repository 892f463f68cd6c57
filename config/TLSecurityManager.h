#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <QString>
#include <memory>

namespace Ui { class frmTLSecurityManager; }
class QTreeWidget;
class QTreeWidgetItem;

// The administrator's entry to the security dialogs: two trees of forms, a double click opens the
// policy dialog of the node's form; "&User Management" opens the security settings.
class TfrmTLSecurityManager : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmTLSecurityManager(QWidget* parent = nullptr);
    ~TfrmTLSecurityManager() override;

    // The form whose policy a node's text opens; empty for a group, a root and "Setup Charges and
    // Levies" (a set-up form the system does not contain).
    static QString PolicyFormOfNode(const QString& nodeText);

public slots:
    void FormShow() override;
    void trvSecMainAppDblClick();
    void trvSecConfigDblClick();
    void btnUserManClick();
    void btnCloseSecManagerClick();

protected:

private:
    std::unique_ptr<Ui::frmTLSecurityManager> ui;
    void openPolicyOf(QTreeWidget* tree);
};

extern TFormSlot<TfrmTLSecurityManager> frmTLSecurityManager;
