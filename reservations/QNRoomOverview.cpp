/*
 * Lists the rooms in a grid and draws the room brochure page by page on a canvas. The brochure's
 * data travels through globals and RoomQuery: LoadBrochure copies the colours, finds the picture
 * path and leaves the rooms' rows open, and DrawBrochure walks those rows and closes the query.
 * The load must therefore succeed before the drawing starts. While drawing, one running position
 * decides when a page is full and a second one places the output.
 */
#include "QNRoomOverview.h"
#include "ui_QNRoomOverview.h"

#include "Canvas.h"
#include "CanvasDocument.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DocumentFields.h"
#include "GlobalText.h"
#include "Letterhead.h"
#include "MessageService.h"
#include "Money.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "ReferenceData.h"
#include "RoomsAndRates.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormSlot<TfrmRoomOverview> frmRoomOverview("frmRoomOverview");

namespace {

// The brochure's line step; a page holds lines from 20 to 58 steps.
constexpr double kStep = 0.207;
// In numbers, the count runs from 20 * 0.207 = 4.14 to 58 * 0.207 = 12.006. That gives a page
// 7.866 inches of room, which on paper reaches from 2.76 down to 10.626.
constexpr double kFirstLine = 20 * kStep;
constexpr double kLastLine = 58 * kStep;
constexpr double kFirstY = 2.76;

struct TBrochure {
    TCanvas& c;
    double q = kFirstLine;
    double y = kFirstY;

    // Drawn at the top of each page. "L" gives the logo and "S" the name block, both with the
    // company's details beside them; any other value leaves that space blank. The title bar and
    // the page number are drawn in all cases.
    void header()
    {
        const QString kind = DocLetterHeadInd.trimmed();
        const QColor orgName = BgrColor(ReportColorOrgName);
        if (kind == QLatin1String("L") || kind == QLatin1String("S")) {
            if (kind == QLatin1String("L"))
                DrawLogo(c, LoadGalleryBitmap(GalleryPath, DocLogoFileName));
            else
                DrawNameBlock(c, {DocCompName, DocCompAddressLine1, DocCompAddressLine2, 0.45, 16, orgName});
            TCompanyBlock block;
            block.Heading = DocCompName;
            block.HeadingX = 4.9;
            block.HeadingY = 0.6;
            block.HeadingSize = 9;
            block.HeadingColor = orgName;
            block.Size = 8;
            block.Color = orgName;
            block.LabelX = 4.9;
            block.ValueX = 5.5;
            block.Rows = {{0.72, "Reg.: No.:", DocCompRegNumber}, {0.84, "Tax No.:", DocCompTaxNumber},
                          {1.08, "Phone No.:", DocCompPhone},     {1.20, "Mobile No.:", DocCompMobile},
                          {1.32, "Fax.: No.:", DocCompFax},       {1.44, "E-Mail:", DocCompEMail},
                          {1.56, "Website:", DocCompWebsite}};
            DrawCompanyBlock(c, block);
        }
        c.SetPen(BgrColor(ReportColorBoxLine), 3);
        c.SetBrush(BgrColor(ReportColorBoxShade));
        c.Rectangle(0.25, 2.28, 8.2, 2.58);
        c.SetFont("Arial", 14);
        c.SetBold(true);
        c.SetFontColor(BgrColor(ReportColorBoxText));
        c.TextAt(0.75, 2.53, QStringLiteral("Accommodation Information"));
        c.SetFont("Arial", 10);
        c.SetBold(false);
        c.SetFontColor(Qt::black);
        // ReportLineNo serves as the page number here: DrawBrochure starts it at 1 and newPage
        // raises it.
        ReportLineNoText = QString::number(ReportLineNo);
        c.TextAt(7.5, 2.24, ReportLineNoText);
    }

    void newPage(bool insideText)
    {
        c.NewPage();
        if (insideText)
            c.LineFeed(2);
        // Raised before the header is drawn, so that the new page carries its own number.
        // Resetting q and y afterwards keeps the next test from breaking the page again at once.
        ++ReportLineNo;
        header();
        q = kFirstLine;
        y = kFirstY;
    }

    void room(TCustomADODataSet& rooms)
    {
        auto field = [&](const char* name) { return rooms.FieldByName(QLatin1String(name)).AsString().trimmed(); };
        // The gap added after the room before may have passed the page end, so this is tested
        // before the heading is drawn.
        if (q > kLastLine)
            newPage(false);
        const QString name = field("RoomName");
        c.SetFont("Arial", 10);
        c.SetBold(true);
        c.SetFontColor(BgrColor(ReportColorRoomName));
        // A room without a name is headed by its type's description.
        c.TextAt(0.75, y, QStringLiteral("Room: ") + (name.isEmpty() ? field("RoomTypeDesc") : name));
        c.SetBold(false);
        for (const QString& line : c.WrapText(field("RoomLongText"), 0.75, 7.5)) {
            // The position moves on before the line is drawn, so the first line of text falls one
            // step below the heading. The font and colour are set again for each line because a
            // page break in between runs the header, which leaves the text black.
            y += kStep;
            q += kStep;
            if (q > kLastLine)
                newPage(true);
            c.SetFont("Arial", 10);
            c.SetFontColor(BgrColor(ReportColorRoomDesc));
            c.TextAt(0.75, y, line);
        }
        c.SetFontColor(Qt::black);
        const QImage first = LoadGalleryBitmap(GalleryPath, field("RoomImage1"));
        const QImage second = LoadGalleryBitmap(GalleryPath, field("RoomImage2"));
        if (!first.isNull() || !second.isNull()) {
            // Pictures are kept off the page end by a fixed reserve of 1.95 inches. At q = 10.0
            // the sum is 11.95 and they stay on this page; at q = 10.1 it is 12.05, past 12.006,
            // and a new page starts.
            if (q + 1.95 > kLastLine)
                newPage(false);
            // Pictures are drawn at 72 pixels to the inch, never scaled to the page.
            double height = 0;
            if (!first.isNull()) {
                c.BitmapAt(1.25, y, first, 72);
                height = first.height() / 72.0;
            }
            if (!second.isNull()) {
                // The second picture starts half an inch right of the first, which begins at 1.25.
                // A first picture 216 pixels wide is 3 inches, so the second goes to 4.75. Without
                // a first one it takes that place itself.
                const double x = first.isNull() ? 1.25 : RoundHalfAway(first.width() / 72.0, 2) + 1.75;
                c.BitmapAt(x, y, second, 72);
                // The taller picture decides how far the position moves down.
                height = qMax(height, second.height() / 72.0);
            }
            y += height;
            q += height;
        }
        y += 2 * kStep;
        q += 2 * kStep;
    }
};

} // namespace

bool LoadBrochure()
{
    // The organisation's read reads the parameters too, colours included.
    if (!ReadCompanyDetails())
        return false;
    // The drawing reads only the ReportColor values, so the colours just read are copied over to
    // them.
    ReportColorOrgName = CurParmColorOrgName;
    ReportColorBoxLine = CurParmColorBoxLine;
    ReportColorBoxShade = CurParmColorBoxShade;
    ReportColorBoxText = CurParmColorBoxText;
    ReportColorRoomName = CurParmColorRoomName;
    ReportColorRoomDesc = CurParmColorRoomDesc;
    // Emptied first, so that a path from an earlier run cannot remain.
    GalleryPath.clear();
    LoadPictureGalleryPath();
    // The rooms stay on RoomQuery's rows until the drawing has read them.
    return FetchRoomsForBrochure();
}

void DrawBrochure(TCanvas& c)
{
    ReportLineNo = 1;
    ReportShadeColor = 0xEEEEEE;
    TBrochure brochure{c};
    // newPage draws the header only for later pages, so the first page needs this call. With no
    // rooms the brochure is this one page.
    brochure.header();
    c.LineFeed(2);
    TCustomADODataSet& rooms = QnDataMod->RoomQuery;
    for (rooms.First(); !rooms.Eof(); rooms.Next())
        brochure.room(rooms);
    rooms.Close();
    c.SetBold(false);
}

TfrmRoomOverview::TfrmRoomOverview(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmRoomOverview)
{
    ui->setupUi(this);
    ui->grdRoomOverview->SetColumns({{"RoomNo", "Room #"},
                                     {"RoomName", "Room Name", Qt::AlignLeft | Qt::AlignVCenter, 200},
                                     {"RoomTypeDesc", "Type", Qt::AlignLeft | Qt::AlignVCenter, 200},
                                     {"RoomDesc", "Description"},
                                     {"RoomSleeps", "Sleeps", Qt::AlignRight | Qt::AlignVCenter},
                                     {"RoomPrintBroch", "Brochure"},
                                     {"RoomBedType", "Bed Type", Qt::AlignLeft | Qt::AlignVCenter, 200},
                                     {"RoomBedNo", "Bed No."},
                                     {"RoomFloorNo", "Floor No."}});
    connect(ui->btnCloseOverView, &QPushButton::clicked, this, &TfrmRoomOverview::btnCloseOverViewClick);
    connect(ui->btnPrintBrochure, &QPushButton::clicked, this, &TfrmRoomOverview::btnPrintBrochureClick);
}

// Defined here, where the Ui class is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
TfrmRoomOverview::~TfrmRoomOverview() = default;

void TfrmRoomOverview::FormShow()
{
    TCustomADODataSet& rooms = QnDataMod->ADORoomDataSet;
    ui->grdRoomOverview->SetDataSource(&QnDataMod->RoomDataSource);
    // Closed first so that opening it reads the rooms anew on each show.
    rooms.Close();
    rooms.Open();
}

void TfrmRoomOverview::btnCloseOverViewClick() { reject(); }

void TfrmRoomOverview::btnPrintBrochureClick()
{
    if (!LoadBrochure())
        return;
    TReportOptions options;
    options.FileName = QStringLiteral("Brochure.pdf");
    // When the form is not on screen its parent is passed to the report instead, since a hidden
    // form is no use as an owner window.
    const bool drawn = RunReport(isVisible() ? this : parentWidget(), options, [](TCanvas& c) { DrawBrochure(c); });
    QnDataMod->RoomQuery.Close(); // the rooms' rows, when the output was not chosen
    if (drawn)
        MessageDlg(MsgBrochureCreated, mtInformation, mbOK);
}
