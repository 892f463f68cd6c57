#include "ToDoList.h"

#include "CanvasDocument.h"
#include "DataGrid.h"
#include "DocumentFields.h"
#include "ExeInfo.h"
#include "GlobalText.h"
#include "QuendlesDataMod.h"
#include "ReferenceData.h"
#include "TextLimit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSlot<TfrmToDo> frmToDo("frmToDo");
TFormSlot<TfrmAllocPayment> frmAllocPayment("frmAllocPayment");
TFormSlot<TfrmAboutQuendles> frmAboutQuendles("frmAboutQuendles");
QString AboutOsText;

namespace {
const QString kToDoId = QStringLiteral("TODO");

// The to-do list on paper: the organisation and the title at the top of every page, then the tasks.
void drawToDoList(TCanvas& c, const QString& text)
{
    constexpr double kLeft = 0.75, kRight = 7.5, kTop = 1.75, kBottom = 10.9, kLine = 0.2;
    const auto header = [&] {
        c.SetFont(QStringLiteral("Arial"), 14);
        c.SetBold(true);
        c.TextAt(kLeft, 0.7, DocCompName);
        c.SetFont(QStringLiteral("Arial"), 9);
        c.SetBold(false);
        c.TextAt(kLeft, 0.9, DocCompAddressLine1);
        c.TextAt(kLeft, 1.05, DocCompAddressLine2);
        c.SetFont(QStringLiteral("Arial"), 12);
        c.SetBold(true);
        c.TextAt(kLeft, 1.4, QStringLiteral("To Do List"));
        c.SetFont(QStringLiteral("Arial"), 9);
        c.SetBold(false);
        c.TextRightAt(kRight, 1.4, QStringLiteral("Page %1").arg(c.CurrentPage()));
        c.SetFont(QStringLiteral("Arial"), 10);
        c.SetY(kTop);
    };
    header();
    for (const QString& line : c.WrapText(text, kLeft, kRight)) {
        if (c.Y() > kBottom) {
            c.NewPage();
            header();
        }
        c.TextAt(kLeft, c.Y(), line);
        c.SetY(c.Y() + kLine);
    }
}

QPushButton* toDoButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

TfrmToDo::TfrmToDo(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmToDo"));
    setWindowTitle(QStringLiteral("To Do List"));
    auto* group = new QGroupBox(QStringLiteral("Tasks"), this);
    group->setObjectName(QStringLiteral("grpTasks"));
    memToDo = new QPlainTextEdit(group);
    memToDo->setObjectName(QStringLiteral("memToDo"));
    LimitTextLength(memToDo, MaxLength);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(memToDo);
    btnSave = toDoButton(this, "btnSave", QStringLiteral("&Save"));
    btnPrint = toDoButton(this, "btnPrint", QStringLiteral("&Print"));
    btnClose = toDoButton(this, "btnClose", QStringLiteral("&Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
    resize(520, 460);
    connect(btnSave, &QPushButton::clicked, this, &TfrmToDo::btnSaveClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmToDo::btnPrintClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::hide);
}

void TfrmToDo::FormShow()
{
    LoadToDoText();
}

void TfrmToDo::LoadToDoText()
{
    LetterId = kToDoId;
    memToDo->clear();
    emailFlag_ = QStringLiteral("N");
    FetchLetter();
    TADOQuery& q = QnDataMod->LettersQuery;
    q.Open();
    if (!q.IsEmpty()) {
        memToDo->setPlainText(q.FieldByName(QStringLiteral("LetText")).AsString().trimmed());
        const QString flag = q.FieldByName(QStringLiteral("LetEmailText")).AsString().trimmed();
        if (!flag.isEmpty())
            emailFlag_ = flag;
    }
    q.Close();
    memToDo->setFocus();
}

void TfrmToDo::btnSaveClick()
{
    LetterSalu.clear();
    LetterBody = memToDo->toPlainText().trimmed();
    LetterSubject.clear();
    LetterEmailFlag = emailFlag_;
    LetterId = kToDoId;
    UpdateLetter();
}

void TfrmToDo::btnPrintClick()
{
    ReadCompanyDetails();
    // The memo as it stands: an edit not saved yet is printed too.
    const QString text = memToDo->toPlainText();
    TReportOptions options;
    options.FileName = QStringLiteral("ToDoList.pdf");
    RunReport(this, options, [&](TCanvas& c) { drawToDoList(c, text); });
}

TfrmAllocPayment::TfrmAllocPayment(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmAllocPayment"));
    setWindowTitle(QStringLiteral("Reservation Payment Allocation"));
    grdAllocPayment = new TDataGrid(this);
    grdAllocPayment->setObjectName(QStringLiteral("grdAllocPayment"));
    btnClose = button(this, "btnClose", QStringLiteral("&Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdAllocPayment, 1);
    layout->addLayout(buttons);
    resize(640, 400);
    connect(btnClose, &QPushButton::clicked, this, &TfrmAllocPayment::btnCloseClick);
}

void TfrmAllocPayment::btnCloseClick()
{
    hide();
}

TfrmAboutQuendles::TfrmAboutQuendles(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmAboutQuendles"));
    setWindowTitle(QStringLiteral("About Tolvane"));
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    auto* product = new QLabel(QStringLiteral("Tolvane"), this);
    product->setObjectName(QStringLiteral("lblProductTitle"));
    QFont big = product->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    product->setFont(big);
    lblVersion = new QLabel(QStringLiteral("Version 1.3"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblproduct = label("lblproduct");
    lblOS = label("lblOS");
    lblComputerNAme = label("lblComputerNAme");
    lblWinDir = label("lblWinDir");
    lblSysDir = label("lblSysDir");
    lblTempDir = label("lblTempDir");
    lblTradeMarks = label("lblTradeMarks");
    lblPlatforms = label("lblPlatforms");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Product Name:"), lblproduct);
    form->addRow(QStringLiteral("Windows Version:"), lblOS);
    form->addRow(QStringLiteral("Computer Name:"), lblComputerNAme);
    form->addRow(QStringLiteral("Windows Directory:"), lblWinDir);
    form->addRow(QStringLiteral("System Directory:"), lblSysDir);
    form->addRow(QStringLiteral("Temp Directory:"), lblTempDir);
    form->addRow(QStringLiteral("Legal Trademarks:"), lblTradeMarks);
    form->addRow(QStringLiteral("Platforms:"), lblPlatforms);
    btnClose = toDoButton(this, "btnClose", QStringLiteral("&Close"));
    btnClose->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(product);
    layout->addWidget(lblVersion);
    layout->addLayout(form);
    layout->addWidget(btnClose, 0, Qt::AlignRight);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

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
    info.SetVersionInfo(ProgramVersionInfo());
    lblSysDir->setText(info.SystemDir().trimmed());
    lblWinDir->setText(info.WindowsDir().trimmed());
    lblComputerNAme->setText(info.ComputerName().trimmed());
    lblOS->setText(AboutOsText);
    lblproduct->setText(info.VersionInfo().ProductName.trimmed());
    lblTempDir->setText(info.TempDir().trimmed());
    lblTradeMarks->setText(info.VersionInfo().LegalTradeMark.trimmed());
    lblPlatforms->setText(info.VersionInfo().Comments.trimmed());
}
