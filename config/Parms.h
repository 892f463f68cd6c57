#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <QString>
#include <QVector>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class TDBLookupComboBox;
class TDataSource;
namespace Ui {
class TfrmParms;
}

// The system parameters on four tabs (control, online booking, print colours, point of sale) and
// the gallery folder. Each tab's Save writes only its own columns; the form stays open.
class TfrmParms : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmParms(QWidget* parent = nullptr);
    ~TfrmParms() override;

public slots:
    void FormShow() override;
    // Control tab.
    void btnSaveClick();
    void btnCloseClick(); // asks when the tax radio differs from the stored flag
    void radParmStdLetterHeadClick();
    void radParmPrePrintedStationeryClick();
    void radPrintLogoClick();
    void btnBrowseGalleryClick();
    void btnBrowseExcelPathClick();
    void btnBrowseExportFolderClick();
    // Online tab.
    void chkNightsBridgeClick();
    void btnSaveOnlineClick();
    // Print colours tab.
    void btnSaveColorsClick();
    // Point-of-sale tab.
    void chkFreePosClick();
    void btnSaveFreePosClick();
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmParms> ui;
    // One look-up of the online tab: its combo, the read-only edit that shows the description,
    // the list it offers, the buffer of its key and the message when the list is empty.
    struct TLookup {
        TDBLookupComboBox* Combo;
        QLineEdit* Shown;
        TDataSource* Source;
        QString KeyField;
        QString ListField;
        QString* Buffer;
        QString NotSetup;
    };
    struct TColour {
        QLineEdit* Edit;
        QPushButton* Button;
        double* Buffer;
    };
    void lookupClick(const TLookup& lookup);
    void showServiceTax();
    void setLetterHead(const QString& mode);
    void showColour(QLineEdit* edit, double value);
    QString taxOnScreen() const;
    void closeForm();

    QVector<TLookup> lookups_;
    QVector<TColour> colours_;
    QString storedTaxIn_;
};

extern TFormSlot<TfrmParms> frmParms;
