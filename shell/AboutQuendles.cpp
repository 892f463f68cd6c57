/*
 * Fills the about box with system, folder and version details on showing. FormShow calls
 * BuildAboutOsText first, because FillAboutLabels copies the global AboutOsText into a label and
 * would otherwise show its old or empty text.
 */
#include "AboutQuendles.h"
#include "ui_AboutQuendles.h"

#include "ExeInfo.h"

#include <QPushButton>

TFormSlot<TfrmAboutQuendles> frmAboutQuendles("frmAboutQuendles");
QString AboutOsText;

TfrmAboutQuendles::TfrmAboutQuendles(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmAboutQuendles)
{
    ui->setupUi(this);
    // Twice the size of the form's own font, whatever that is.
    QFont big = ui->lblProductTitle->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    ui->lblProductTitle->setFont(big);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here, where ui_AboutQuendles.h makes the Ui class complete; the unique_ptr needs that to
// delete it.
TfrmAboutQuendles::~TfrmAboutQuendles() = default;

void TfrmAboutQuendles::FormShow()
{
    BuildAboutOsText();
    FillAboutLabels();
}

void TfrmAboutQuendles::BuildAboutOsText()
{
    const TExeInfo info;
    AboutOsText = info.OSName() + QStringLiteral(" (version ") + info.OSVersion() + QLatin1Char(')');
}

void TfrmAboutQuendles::FillAboutLabels()
{
    TExeInfo info;
    // Must come before the labels below, three of which read their text back through
    // VersionInfo().
    info.SetVersionInfo(ProgramVersionInfo());
    ui->lblSysDir->setText(info.SystemDir().trimmed());
    ui->lblWinDir->setText(info.WindowsDir().trimmed());
    ui->lblComputerNAme->setText(info.ComputerName().trimmed());
    ui->lblOS->setText(AboutOsText);
    ui->lblproduct->setText(info.VersionInfo().ProductName.trimmed());
    ui->lblTempDir->setText(info.TempDir().trimmed());
    ui->lblTradeMarks->setText(info.VersionInfo().LegalTradeMark.trimmed());
    ui->lblPlatforms->setText(info.VersionInfo().Comments.trimmed());
}
