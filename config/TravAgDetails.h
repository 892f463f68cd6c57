#pragma once
#include <QDialog>

namespace Ui {
class TfrmAgentDetails;
}

// Creates or changes one travel agent (from the agent list or the reservation editor).
class TfrmAgentDetails : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAgentDetails(QWidget* parent = nullptr);
    ~TfrmAgentDetails() override;

    Ui::TfrmAgentDetails* ui;

    // Sets TravAgentRejected, with its message, when the entry cannot be saved.
    void ValidateTravAgent();
    void CollectTravAgentFields();

public slots:
    void FormShow();
    void btnSaveClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void clearFields();
    void loadAgent();
    void markCommission(bool on);
};

extern TfrmAgentDetails* frmAgentDetails;

// The agent dialog's own rejection flag (not the shared DuplicateFound).
extern bool TravAgentRejected;
