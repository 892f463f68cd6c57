/*
 * Prints one of two lists, chosen by the text in GlobalListName. PrintGlobalList reads the
 * organisation, sets paper and file name and hands RunReport a drawing routine, which either draws
 * the fixed check-list or collects rows from the availability form's grid and draws the free
 * rooms. Both drawings start each page with pageHead. Some state travels through globals:
 * GlobalListName also supplies the heading of the free-rooms pages, and SelectedRoomNo names the
 * room that FetchRoomDetails is to read.
 */
#include "GlobalLists.h"

#include "Canvas.h"
#include "CanvasDocument.h"
#include "DataSet.h"
#include "DocumentFields.h"
#include "DocumentText.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "RoomsAndRates.h"

QString GlobalListName;
int FreeRoomCount = 0;

namespace {

// GlobalListName is compared with these letter for letter, so a caller has to set exactly one of
// them. The chosen text also becomes the name of the PDF.
const QString kCleaningList = QStringLiteral("Room Cleaning CheckList");
const QString kFreeRoomsList = QStringLiteral("Free Rooms Available List");

// The head of every page of both lists.
void pageHead(TCanvas& c)
{
    // Font and bold stay set on return. DrawCleaningChecklist relies on this for the title it adds
    // on the same line; other text needs its own font set first.
    c.SetFont("Arial", 14);
    c.SetBold(true);
    c.TextAt(0.5, 1.0, DocCompName);
}

struct TSection {
    QString Title;
    QStringList Items; // left, right, left, ...; an empty item leaves its place empty
};

// The fixed texts of the check-list, as written (tabs and trailing blanks belong to them).
const QVector<QVector<TSection>>& checklistPages()
{
    // Built on the first call and kept. The outer list holds the pages, the inner one the sections
    // of a page. Nothing breaks a page by itself, so a section that no longer fits has to be moved
    // to another page here.
    static const QVector<QVector<TSection>> pages = {
        {{"MATTRESS AND BEDDING",
          {"__ Remove linens from the bed", "__ Lift mattresses off the box springs", "__ Lift the box springs off the bed frame ",
           "__ Inspect for tears, soil spots or broken springs", "__ Inspect and clean the frame and headboard ",
           "__ Vacuum behind and inside the bed platform", "__ Rotate the box springs ", "__ Turn the mattress",
           "__ Vacuum the mattress cording\t ", "__ Inspect pillows and replace if they have stains",
           "__ Remake the bed with clean mattress pad, linens & bedspread", "__ \t\tReport any damage promptly"}},
         {"DUST HIGH PLACES AND LIGHTS ",
          {"__ Dust where the wall meets the ceiling", "__ Dust smoke detectors and sprinklers", "__ Dust the tops of tall furniture",
           "__ Dust light diffusers; clean damp cloth if needed", "__ Dust vents", "__ Clean anything else above eye level",
           "__ Remove the shade", "__ Use a damp cloth to clean fixture & shade thoroughly", "__ Reposition the shade",
           "__ Remove and dust exit sign covers", "__ Wipe inside exit signs with a damp cloth", "__ Replace exit sign covers"}},
         {"CLEAN DRAPERIES AND WASH WINDOWS",
          {"__ Remove draperies that need professional dry cleaning", "__ Label draperies by room number and send to cleaners",
           "__ Clean grease marks and grime from windows", "__ To remove dust, vacuum draperies from the top down",
           "__ Place hooks in a sealable bags", "__ Inspect and clean pulls, hooks and rods",
           "__ Wipe vinyl draperies with a damp cloth", QString::fromUtf8("__ Work from the top down in an \u201cS\u201d pattern"),
           "__ Dust sheers often", "__ Hang replacement draperies", "__ Wipe window frames with a damp cloth"}},
         {"WASH WALLS, BASEBOARDS AND DOORS",
          {"__ Work from the bottom up to avoid streaks", "__ Use a mild all purpose cleaner and clean gently with sponge",
           "__ Dry all surfaces with a clean cloth\t", "__ Wipe switch plates, phone plugs and wall jacks",
           "__ Clean anything hanging on the wall", "__ Clean every door, viewers, hinges, frame, locks and its plates",
           "__ Clean the closet walls and luggage racks"}},
         {"CLEAN FURNITURE AND UPHOLSTERY",
          {"__ Vacuum upholstery\t", "__ Use a vacuum attachment to get tight spots",
           QString::fromUtf8("__ Check manufacturer\u2019s directions before removing spots "),
           "__ Gently rub spot with a light fabric cleaner and blot", "__ Clean under cushions and inspect and turn them ", "",
           "__ Use an oil-based cleaner on wood furniture ", "__ Use all-purpose cleaner to wipe laminated furniture",
           "__ Clean all backs of all furniture", "__ Dry with a clean cloth", "__ Use a cloth to wipe inside drawers",
           QString::fromUtf8("__ Report any drawers that don\u2019t slide smoothly"),
           "__ Wipe room accessories such as the telephone", ""}}},
        {{"CLEAN CARPETS",
          {"__ Work clockwise around the room to clean carpets", "__ Edge the carpets with a crevice tool or a broom",
           "__ Take care of carpet spots", "__ Use standard removal techniques. Use shampoo if required",
           "__ Allow the carpet to dry completely before renting the room", "__ Vacuum the room thoroughly",
           "__ Reposition the furniture", ""}},
         {"BATH AND SHOWER ",
          {"__ Remove the shower curtain\t", "__ Soak the hooks in soapy water", "__ Replace any broken hooks",
           "__ Clean the curtain rod", "__ Reposition clean shower curtain", " ", "__ Clean bath, basin, tiles and grout",
           "__ Use grout cleaner and grout brush to remove mould", "__ Remove any mould build-up from shower,sink,tub,tolet",
           "__ Rinse all areas thoroughly", "__ Dry and polish with a dry cloth", "__ Report any scratches, chips and leaks",
           "__ Replace soiled towels. Check toiletry stock", "__ Empty waste paper basket"}}}};
    return pages;
}

void freeRoomHeads(TCanvas& c, const QDate& startDate, const QDate& today, int page)
{
    pageHead(c);
    c.SetFont("Arial", 10);
    c.SetBold(true);
    // The title is read from the global, not passed in, so a direct caller of DrawFreeRoomList
    // must set GlobalListName as well.
    c.TextAt(0.5, 1.25, GlobalListName + QStringLiteral(" - ") + ShortDateText(startDate));
    c.TextAt(9.4, 1.25, ShortDateText(today));
    c.TextAt(10.4, 1.25, QString::number(page));
    // The grey bar is filled before the heads are printed, as it would otherwise cover them.
    c.FillRect(0.25, 1.54, 10.85, 1.76, BgrColor(0xC0C0C0));
    c.SetY(1.74);
    // The rows print into these same tabs by number, 1 for the room to 5 for the occupant. Moving
    // or adding a tab means changing the numbers in DrawFreeRoomList too.
    c.SetTabs({{0.3, 1.0, TCanvasAlign::Left},
               {1.25, 1.75, TCanvasAlign::Left},
               {3.25, 0.75, TCanvasAlign::Centre},
               {4.25, 0.75, TCanvasAlign::Left},
               {5.25, 1.0, TCanvasAlign::Left}});
    for (const char* head : {"Room #", "Room Description", "Sleeps", "Available", "Occupied By"})
        c.PrintTab(QString::fromLatin1(head));
    // Leaves the canvas ready for the rows, on the first page and after each page break alike.
    c.SetFont("Arial", 9);
    c.SetBold(false);
}

} // namespace

// Runs one room query for each row and overwrites SelectedRoomNo on the way. With no rows it still
// prints one page with its heads.
void DrawFreeRoomList(TCanvas& c, const QDate& startDate, const QVector<TFreeRoomRow>& rows, const QDate& today)
{
    int page = 1;
    freeRoomHeads(c, startDate, today, page);
    int line = 10;
    for (const TFreeRoomRow& row : rows) {
        if (line > 47) {
            c.NewPage();
            freeRoomHeads(c, startDate, today, ++page);
            line = 10;
        }
        c.LineFeed();
        c.PrintInTab(1, row.RoomNo);
        // FetchRoomDetails takes no argument: the room is handed over in this global, so it must
        // be set before the call.
        SelectedRoomNo = row.RoomNo;
        // A failed fetch has said so once: the row keeps its number without type and beds.
        TCustomADODataSet& q = QnDataMod->RoomQuery;
        if (FetchRoomDetails() && q.RecordCount() > 0) {
            c.PrintInTab(2, q.FieldByName(QStringLiteral("RoomTypeDesc")).AsString().trimmed());
            c.PrintInTab(3, q.FieldByName(QStringLiteral("RoomSleeps")).AsString().trimmed());
        }
        // Closed after every row, whether the fetch worked or not, so the next room does not start
        // with this one's record.
        q.Close();
        // A free room is marked in the fourth tab and a taken one names its occupant in the fifth,
        // so one of the two stays blank.
        if (row.Free)
            c.PrintInTab(4, QStringLiteral("FREE"));
        else
            c.PrintInTab(5, row.OccupiedBy);
        ++line;
    }
}

void DrawCleaningChecklist(TCanvas& c)
{
    const auto& pages = checklistPages();
    for (int p = 0; p < pages.size(); ++p) {
        // The canvas starts on a usable page, so a break is needed only from the second page on.
        if (p > 0)
            c.NewPage();
        pageHead(c);
        c.TextAt(5.5, 1.0, QStringLiteral("Room Cleaning Check-List"));
        c.SetFont("Arial", 11);
        c.TextAt(0.5, 1.5, QStringLiteral("Date___________________Inspected By________________________Room #_______________________ ") +
                               QString::number(p + 1));
        c.FillRect(0.25, 1.75, 8.25, 1.97, BgrColor(0xC0C0C0));
        c.SetFont("Arial", 10);
        c.SetY(1.95);
        c.SetTabs({{0.3, 1.0, TCanvasAlign::Left}, {4.5, 1.0, TCanvasAlign::Left}});
        c.PrintTab(QStringLiteral("Item"));
        c.PrintTab(QStringLiteral("Item"));
        // Carries the last item line of one section to the next. On the first page the first
        // section has six rows, from 2.35 to 3.35, so the second gets its bar at 3.55, its title
        // at 3.75 and its items from 3.95. A section without items would leave this unchanged, and
        // the next would be drawn over it.
        double lastLine = 0;
        for (int s = 0; s < pages[p].size(); ++s) {
            const TSection& section = pages[p][s];
            // A page's first section sits right under the column head, its title on 2.15 and its
            // items from 2.35; a later one's bar starts 0.2 below the last item line.
            const double top = s == 0 ? 1.97 : lastLine + 0.2;
            const double title = s == 0 ? 2.15 : top + 0.2;
            c.FillRect(0.25, top, 8.25, top + 0.22, BgrColor(0xC0C0C0));
            c.SetBold(true);
            // Replaces the two tabs of the column head, so that PrintTab puts the title into a
            // single tab at the left edge.
            c.SetTabs({{0.3, s == 0 ? 2.0 : 4.0, TCanvasAlign::Left}});
            c.SetY(title);
            c.PrintTab(section.Title);
            c.SetBold(false);
            double y = title + 0.2;
            // Items are taken in pairs, left at 0.3 and right at 4.5 under the two heads. Eleven
            // items make six rows, the last with its left side only, which is why the right one is
            // checked against the size.
            for (int i = 0; i < section.Items.size(); i += 2) {
                if (!section.Items[i].isEmpty())
                    c.TextAt(0.3, y, section.Items[i]);
                if (i + 1 < section.Items.size() && !section.Items[i + 1].isEmpty())
                    c.TextAt(4.5, y, section.Items[i + 1]);
                // Taken before y moves on, so it holds the last row drawn and not the free one
                // below it.
                lastLine = y;
                y += 0.2;
            }
        }
    }
}

void PrintGlobalList(QWidget* owner)
{
    // Read before the output is chosen: a list whose organisation cannot be read is not printed.
    if (!ReadCompanyDetails())
        return;
    TReportOptions options;
    // Paper, file name and the choice of drawing all use this one copy of the name.
    const QString name = GlobalListName;
    // A4 turned on its side: the heads of this list reach to 10.85, beyond the width of an upright
    // page.
    if (name == kFreeRoomsList)
        options.Paper = QSizeF(11.69, 8.27);
    options.FileName = (name.isEmpty() ? QStringLiteral("List") : name) + QStringLiteral(".pdf");
    // The routine captures local variables by reference, so it may run only while PrintGlobalList
    // has not yet returned.
    RunReport(owner, options, [&](TCanvas& c) {
        if (name == kCleaningList) {
            DrawCleaningChecklist(c);
        } else if (name == kFreeRoomsList) {
            QVector<TFreeRoomRow> rows;
            const QString form = QStringLiteral("frmAvailability"), grid = QStringLiteral("grdAvailGrid");
            // A taken night's cell holds its reservation number; a free one is empty.
            for (int r = 1; r <= FreeRoomCount; ++r) {
                // Trimmed first, so a cell holding only blanks counts as free. A cell with "1043"
                // gives a taken room whose occupant text is "1043".
                const QString occupied = FormGridCell(form, grid, 1, r).trimmed();
                rows.append({FormGridCell(form, grid, 0, r).trimmed(), occupied.isEmpty(), occupied});
            }
            DrawFreeRoomList(c, FormDate(form, QStringLiteral("dteAvailDate")), rows);
        }
    });
}
