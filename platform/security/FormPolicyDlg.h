#pragma once
#include <QObject>
#include <QString>

class QDialog;
class QWidget;
class TSecurityManager;

// The policy dialog of one form: its permission definitions (a permission, Disable or Hide, and the
// controls and actions it covers, picked by name from the form), and which groups and users hold
// each permission; everyone else gets the action. Stored on OK; the form shows it the next time it
// is shown. Only an administrator may use it.
class TuilFormPolicyDlg : public QObject {
    Q_OBJECT
public:
    TuilFormPolicyDlg(const QString& formName, TSecurityManager* manager, QObject* parent = nullptr);

    QString FormName;
    TSecurityManager* Manager = nullptr;
    QWidget* Owner = nullptr;

    // Shows the window through ShowModal (object name "uilFormPolicy" + form name + "Dlg").
    void Execute();
    QDialog* CreateWindow(QWidget* parent = nullptr);
};

// The object names a policy can restrict on a form: the form itself, its named controls and actions.
QStringList PolicyItemNames(const QWidget* form);
