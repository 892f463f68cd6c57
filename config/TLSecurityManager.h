#pragma once
#include <QDialog>
#include <QString>

namespace Ui { class frmTLSecurityManager; }
class QTreeWidget;
class QTreeWidgetItem;

// The administrator's entry to the security dialogs: two trees of forms, a double click opens the
// policy dialog of the node's form; "&User Management" opens the security settings.
class TfrmTLSecurityManager : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTLSecurityManager(QWidget* parent = nullptr);
    ~TfrmTLSecurityManager() override;

    Ui::frmTLSecurityManager* ui;

    // The form whose policy a node's text opens; empty for a group, a root and "Setup Charges and
    // Levies" (a set-up form the system does not contain).
    static QString PolicyFormOfNode(const QString& nodeText);

public slots:
    void FormShow();
    void trvSecMainAppDblClick();
    void trvSecConfigDblClick();
    void btnUserManClick();
    void btnCloseSecManagerClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openPolicyOf(QTreeWidget* tree);
};

extern TfrmTLSecurityManager* frmTLSecurityManager;
