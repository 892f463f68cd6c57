#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <memory>

namespace Ui {
class TfrmAgentDetails;
}

// Creates or changes one travel agent (from the agent list or the reservation editor).
class TfrmAgentDetails : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmAgentDetails(QWidget* parent = nullptr);
    ~TfrmAgentDetails() override;

    // Sets TravAgentRejected, with its message, when the entry cannot be saved.
    void ValidateTravAgent();
    void CollectTravAgentFields();

public slots:
    void FormShow() override;
    void btnSaveClick();
    void btnCancelClick();

protected:

private:
    std::unique_ptr<Ui::TfrmAgentDetails> ui;
    void clearFields();
    void loadAgent();
    void markCommission(bool on);
};

extern TFormSlot<TfrmAgentDetails> frmAgentDetails;

// The agent dialog's own rejection flag (not the shared DuplicateFound).
extern bool TravAgentRejected;
