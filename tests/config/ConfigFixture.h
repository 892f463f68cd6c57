/*
 * Supplies the code-list tests with forms over a test database and with a table that describes ten
 * code lists as data. The fixture opens the data module, fills the program's global form pointers
 * and empties them again afterwards. A case holds a list's table and column names, pointers to the
 * program's global selection state, its procedures and the texts a user should see. Tests look a
 * case up by name, reach its dialog and list form through the globals, and drive them with the
 * button and grid helpers. The cases are built once while the forms come and go, so forms are
 * reached through functions called late.
 */
#pragma once
// A test database with the data module and every code-list form created over it, as start-up
// creates them, plus the cases that describe each code list.
#include "CodeListDialog.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "GlobalText.h"
#include "ReferenceList.h"
#include "SeUpResSource.h"
#include "SeupPaymentMethod.h"
#include "SetUpGuestNation.h"
#include "SetUpGuestTitle.h"
#include "SetUpGuestType.h"
#include "SetUpPayment.h"
#include "SetUpQuendles.h"
#include "SetUpResSeasons.h"
#include "SetUpResType.h"
#include "SetUpReservation.h"
#include "SetUpRoomType.h"
#include "SetUpServiceIDDetails.h"
#include "SetupCardTypes.h"
#include "SetUpRooms.h"
#include "SetupServices.h"
#include "DataModFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVector>
#include <functional>
#include <memory>

// The forms sit in the program's own globals and not in members, so only one fixture can be set up
// at a time: a second setUp() would overwrite the pointers and the first forms would be lost. Pair
// each setUp() with a tearDown().
class TConfigFixture : public TDataModFixture {
public:
    void setUp()
    {
        // Has to come first, because the forms are created over the open data module; tearDown()
        // closes it last for the same reason.
        openDataMod();
        // The ten entry dialogs come first, the five list forms after them. Picking a row in a
        // list form puts its description into the matching dialog's field, so the dialog must
        // exist by the time the list form is used.
        frmSetupResSource = new TfrmSetupResSource;
        frmSetupResType = new TfrmSetupResType;
        frmSetupResSeasons = new TfrmSetupResSeasons;
        frmSetUpRoomType = new TfrmSetUpRoomType;
        frmServiceIDDetails = new TfrmServiceIDDetails;
        frmSetupGuestType = new TfrmSetupGuestType;
        frmSetupGuestTitle = new TfrmSetupGuestTitle;
        frmSetupGuestNation = new TfrmSetupGuestNation;
        frmSetupPaymentMethod = new TfrmSetupPaymentMethod;
        frmSetupCardTypes = new TfrmSetupCardTypes;
        // The list forms. This one carries reservation source, type and season on tabs 0 to 2, the
        // next one the three guest lists, then payment method with card type, room type, and
        // service group.
        frmSetupReservation = new TfrmSetupReservation;
        frmSetupQuendles = new TfrmSetupQuendles;
        frmSetupPayment = new TfrmSetupPayment;
        frmSetupRooms = new TfrmSetupRooms;
        frmSetupServices = new TfrmSetupServices;
    }

    // Undoes setUp() from the outside in: list forms, then the dialogs they fill, then the data
    // module, so no form outlives the datasets it was created over.
    void tearDown()
    {
        // Takes the global by reference, so the program's own pointer is emptied and not a copy of
        // it. Code that runs between two tests then meets null and not a deleted form. The generic
        // parameter lets one lambda serve globals of different form types.
        auto drop = [](auto& form) {
            delete form;
            form = nullptr;
        };
        drop(frmSetupReservation);
        drop(frmSetupQuendles);
        drop(frmSetupPayment);
        drop(frmSetupRooms);
        drop(frmSetupServices);
        drop(frmSetupResSource);
        drop(frmSetupResType);
        drop(frmSetupResSeasons);
        drop(frmSetUpRoomType);
        drop(frmServiceIDDetails);
        drop(frmSetupGuestType);
        drop(frmSetupGuestTitle);
        drop(frmSetupGuestNation);
        drop(frmSetupPaymentMethod);
        drop(frmSetupCardTypes);
        closeDataMod();
    }

    // Returns the first column of a query's rows as strings, an empty list when there are no rows.
    // It is how the tests look at what is really stored, through a query of their own and not
    // through the program's datasets.
    QStringList column(const QString& sql)
    {
        TADOQuery q(&conn());
        q.SetSQL(sql);
        q.Open();
        QStringList out;
        // Value() wants a row and a column: RecNo() is the row the cursor stands on, 0 the first
        // selected column.
        for (q.First(); !q.Eof(); q.Next())
            out << q.Value(q.RecNo(), 0).toString();
        // Sorted here and not by the database, so expected lists do not depend on insertion order
        // or on a backend's collation. Rows stored as Walk in, Agent come back as Agent, Walk in.
        // The sort goes by character code, so capitals come before small letters.
        out.sort();
        return out;
    }
};

// One code list as the tests see it.
struct TCodeListCase {
    // Has to be unique, since the lookup returns the first match and the tests use it to name
    // their data rows.
    QString Name;
    // Spelled exactly as in the list dataset's command text, letter case included, because the
    // tests find the dataset by searching for this name.
    QString Table;
    QString Key;
    // The column with the description a user types and sees. It also serves as the field name when
    // a grid cell is read.
    QString Text;
    // A function and not a pointer: the cases outlive a test, the dialogs do not. Each call reads
    // the global as it is now, so do not keep the result beyond tearDown().
    std::function<TCodeListDialog*()> Dialog;
    // Tells the dialog's Save what to do; the tests set it to CREATE or UPDATE before the click.
    QString* Mode = nullptr;
    // The input of the procedures below: they find the row by this description, so it must be set
    // before they are called.
    QString* SelDesc = nullptr;
    // The key found for SelDesc; empty when the list holds no such description.
    QString* SelId = nullptr;
    void (*Locate)() = nullptr;
    // The procedures take no arguments and return nothing. They read the selection from the
    // globals above, and this one leaves its answer in InUse, so a caller sets SelDesc first and
    // reads InUse afterwards.
    void (*CheckInUse)() = nullptr;
    void (*Delete)() = nullptr;
    void (*Update)() = nullptr;
    bool* InUse = nullptr;
    // The expected texts are compared character for character, trailing blanks included, and the
    // wording differs between lists. Change one only together with the program's own text.
    QString RequiredText;
    QString RequiredCaption;
    QString DuplicateText;
    QString DuplicateCaption;
    QString NewCaption;
    QString ChangeCaption;
    QString UpdatedEnding; // after "Success - 1"
    QString UpdateFailure;
    // Stands between "Success - 1" and the description. For the season Agent the whole status text
    // is "Success - 1 record affected - season: Agent deleted".
    QString DeleteLabel;
    QString DeleteErrorPrefix;
    QString Missing;        // what the refusal of a write without key names; empty: the locate says it
    QStringList References; // statements that make the row :PK referenced
    // The list form; empty where it comes later.
    std::function<TReferenceListForm*()> Form = nullptr;
    // Page of the form's tab widget that holds the grid. Callers switch to it before they click a
    // cell, since several lists can share one form.
    int Tab = 0;
    // Object names for a lookup among the form's children. The lookup needs the exact spelling and
    // letter case, so these follow the forms as they are.
    QString Grid = {};
    QString BtnNew = {};
    QString BtnChange = {};
    QString BtnDelete = {};
    // Has no caption field of its own, because the caption for Change is the same in these lists;
    // the one for Delete varies by a trailing blank.
    QString NoChangeText = {};
    QString NoDeleteText = {};
    QString NoDeleteCaption = {};
    QString InUseText = {};
    QString InUseCaption = {};
    // The description and a question mark follow, as in "Are you sure you want to delete season:
    // Agent?".
    QString ConfirmPrefix = {};
};

// Built after AssignGlobalTexts(): the message texts are globals.
inline const QVector<TCodeListCase>& CodeListCases()
{
    // Runs once, at the first call, and the result stays for the rest of the run. The in-use texts
    // are copied out of their globals at that moment, so a call before AssignGlobalTexts() would
    // fix whatever they held then, and assigning them later would not help.
    static const QVector<TCodeListCase> cases = [] {
        // Templates for the reference statements: arg() fills %1 with the referencing column,
        // while :PK stays for the test to bind. resv.arg("ResvTypeIdFK") becomes INSERT INTO
        // qn_RESERVA (ResvNo, ResvTypeIdFK) VALUES ('RV-000001', :PK).
        const QString resv = "INSERT INTO qn_RESERVA (ResvNo, %1) VALUES ('RV-000001', :PK)";
        const QString guest = "INSERT INTO qn_GUESTS (GuestNo, %1) VALUES ('QN-000001', :PK)";
        const QString bill = "INSERT INTO qn_BILLHEADER (BillNo, %1) VALUES ('BL-000001', :PK)";
        const QString pay = "INSERT INTO qn_PAYMENT (PayNo, %1) VALUES ('PAY-000001', :PK)";
        // An UPDATE, because it sets a default in the parameter row that is already there. On an
        // empty table it would change nothing and the code would not become referenced.
        const QString param = "UPDATE QN_PARAMS SET %1 = :PK";
        const QString ns = "Nothing Selected";
        // Differs from ns by the trailing blank alone; which list uses which is part of what the
        // tests compare.
        const QString nsb = "Nothing Selected ";
        QVector<TCodeListCase> c;
        // C++ wants the designators in the order the fields are declared, so a field moved in the
        // struct has to move here too; a field left out takes its default. The extra reservation
        // is numbered RV-000002 because one test runs all of a list's references into the same
        // database, where RV-000001 is already taken by the first.
        c.append({.Name = "reservation source", .Table = "qn_ResSource", .Key = "ResSourceID", .Text = "ResSourceDesc",
                  .Dialog = [] { return frmSetupResSource.get(); }, .Mode = &ResSourceMode, .SelDesc = &ResSourceSelDesc,
                  .SelId = &ResSourceSelId, .Locate = LocateResSourceId, .CheckInUse = CheckResSourceInUse,
                  .Delete = DeleteResSource, .Update = UpdateResSource, .InUse = &ResSourceInUse,
                  .RequiredText = "A reservation source must be entered.", .RequiredCaption = "Reservation source missing",
                  .DuplicateText = "The reservation source already exist.", .DuplicateCaption = "Duplicate reservation source",
                  .NewCaption = "New Reservation Source", .ChangeCaption = "Change Reservation Source",
                  .UpdatedEnding = " record updated", .UpdateFailure = "Failure - retry Resource update action",
                  .DeleteLabel = " record affected - reservation source: ", .DeleteErrorPrefix = "Delete Problem. Details: ",
                  .Missing = "Reservation source",
                  .References = {resv.arg("ResvSourceIdFK"), param.arg("ParmDefResvSource"),
                                 // stored in other letter case with a trailing blank, as older rows may be
                                 "INSERT INTO qn_RESERVA (ResvNo, ResvSourceIdFK) VALUES ('RV-000002', LOWER(:PK) || ' ')"},
                  .Form = [] { return frmSetupReservation.get(); }, .Tab = 0, .Grid = "grdSetupResSource",
                  .BtnNew = "btnResSourceAdd", .BtnChange = "btnResSourceChange", .BtnDelete = "btnResSourceDelete",
                  .NoChangeText = "No reservation source was selected.",
                  .NoDeleteText = "No reservation source was selected\rto be deleted.", .NoDeleteCaption = nsb,
                  .InUseText = MsgResSourceInUse, .InUseCaption = "Cannot Delete Source",
                  .ConfirmPrefix = "Are you sure you want to delete source: "});
        // From here down the text after an update ends with a blank, giving "Success - 1 record
        // updated ", while the reservation source above has none.
        c.append({.Name = "reservation type", .Table = "qn_ResType", .Key = "ResTypeID", .Text = "ResTypeDesc",
                  .Dialog = [] { return frmSetupResType.get(); }, .Mode = &ResTypeMode, .SelDesc = &ResTypeSelDesc,
                  .SelId = &ResTypeSelId, .Locate = LocateResTypeId, .CheckInUse = CheckResTypeInUse, .Delete = DeleteResType,
                  .Update = UpdateResType, .InUse = &ResTypeInUse, .RequiredText = "A reservation type must be entered.",
                  .RequiredCaption = "Reservation type missing", .DuplicateText = "The reservation type already exist.",
                  .DuplicateCaption = "Duplicate reservation type", .NewCaption = "New Reservation Type",
                  .ChangeCaption = "Change Reservation Type", .UpdatedEnding = " record updated ",
                  .UpdateFailure = "Failure - retry ResType update action",
                  .DeleteLabel = " record affected - reservation type: ", .DeleteErrorPrefix = "Delete Problem Details: ",
                  .Missing = "Reservation type", .References = {resv.arg("ResvTypeIdFK"), param.arg("ParmDefResvType")},
                  .Form = [] { return frmSetupReservation.get(); }, .Tab = 1, .Grid = "grdSetUpResType", .BtnNew = "btnResTypeAdd",
                  .BtnChange = "btnResTypeChange", .BtnDelete = "btnResTypeDelete",
                  .NoChangeText = "No reservation type was selected.",
                  .NoDeleteText = "No reservation type was selected\rto be deleted.", .NoDeleteCaption = nsb,
                  .InUseText = MsgResTypeInUse, .InUseCaption = "Cannot Delete Type",
                  .ConfirmPrefix = "Are you sure you want to delete reservation type: "});
        // Besides reservations and the parameter default, a room rate can refer to a season, which
        // makes a third reference to refuse on.
        c.append({.Name = "season", .Table = "QN_RESSEASON", .Key = "ResSeasonID", .Text = "ResSeasonDesc",
                  .Dialog = [] { return frmSetupResSeasons.get(); }, .Mode = &ResSeasonMode, .SelDesc = &ResSeasonSelDesc,
                  .SelId = &ResSeasonSelId, .Locate = LocateResSeasonId, .CheckInUse = CheckResSeasonInUse,
                  .Delete = DeleteResSeason, .Update = UpdateResSeason, .InUse = &ResSeasonInUse,
                  .RequiredText = "A reservation season must be entered.", .RequiredCaption = "Reservation season missing",
                  .DuplicateText = "The reservation season already exist.", .DuplicateCaption = "Duplicate reservation season",
                  .NewCaption = "New Reservation Season", .ChangeCaption = "Change Reservation Season",
                  .UpdatedEnding = " record updated ", .UpdateFailure = "Failure - retry ResSeason update action",
                  .DeleteLabel = " record affected - season: ", .DeleteErrorPrefix = "Delete Problem Details: ",
                  .Missing = "Reservation season",
                  .References = {resv.arg("ResvSeasonIdFK"), param.arg("ParmDefResvSeason"),
                                 "INSERT INTO QN_ROOMRATE (RateID, RateSeasonIdFK) VALUES ('STD', :PK)"},
                  .Form = [] { return frmSetupReservation.get(); }, .Tab = 2, .Grid = "grdSetupSeasons",
                  .BtnNew = "btnResSeasonAdd", .BtnChange = "btnResSeasonChange", .BtnDelete = "btnResSeasonDelete",
                  .NoChangeText = "No reservation season was selected.",
                  .NoDeleteText = "No reservation season was selected\rto be deleted.", .NoDeleteCaption = nsb,
                  .InUseText = MsgResSeasonInUse, .InUseCaption = "Cannot Delete Season",
                  .ConfirmPrefix = "Are you sure you want to delete season: "});
        // Referenced by rooms alone; there is no parameter default to test for this list.
        c.append({.Name = "room type", .Table = "QN_ROOMTYPE", .Key = "RoomTypeID", .Text = "RoomTypeDesc",
                  .Dialog = [] { return frmSetUpRoomType.get(); }, .Mode = &RoomTypeMode, .SelDesc = &RoomTypeSelDesc,
                  .SelId = &RoomTypeSelId, .Locate = LocateRoomTypeId, .CheckInUse = CheckRoomTypeInUse,
                  .Delete = DeleteRoomType, .Update = UpdateRoomType, .InUse = &RoomTypeInUse,
                  .RequiredText = "A room type must be entered.", .RequiredCaption = "Room type missing",
                  .DuplicateText = "The room type already exist.", .DuplicateCaption = "Duplicate room type",
                  .NewCaption = "New Room Type", .ChangeCaption = "Change Room Type", .UpdatedEnding = " record updated ",
                  .UpdateFailure = "Failure - retry RoomType update action", .DeleteLabel = " record affected - room type: ",
                  .DeleteErrorPrefix = "Delete Problem Details: ", .Missing = "Room type",
                  .References = {"INSERT INTO QN_ROOMS (RoomNo, RoomTypeIDFK) VALUES ('101', :PK)"},
                  .Form = [] { return frmSetupRooms.get(); }, .Tab = 0, .Grid = "grdRoomType", .BtnNew = "btnAddRoomType",
                  .BtnChange = "btnChangeRoomType", .BtnDelete = "btnDeleteRoomType",
                  .NoChangeText = "No room type was selected for change.",
                  .NoDeleteText = "No room type was selected\rto be deleted.", .NoDeleteCaption = nsb,
                  .InUseText = MsgRoomTypeInUse, .InUseCaption = "Cannot Delete Room Type",
                  .ConfirmPrefix = "Are you sure you want to delete room type: "});
        // First of the three lists that share the guest form. Their references pair a column of
        // the guest table with a default in the parameter row, and the two columns are named
        // differently.
        c.append({.Name = "guest type", .Table = "qn_GuestType", .Key = "GuestTypeID", .Text = "GuestTypeDesc",
                  .Dialog = [] { return frmSetupGuestType.get(); }, .Mode = &GuestTypeMode, .SelDesc = &SelectedGuestTypeDesc,
                  .SelId = &GuestTypeSelId, .Locate = LocateGuestTypeId, .CheckInUse = CheckGuestTypeInUse,
                  .Delete = DeleteGuestType, .Update = UpdateGuestType, .InUse = &GuestTypeInUse,
                  .RequiredText = "A guest type must be entered.", .RequiredCaption = "Guest type missing",
                  .DuplicateText = "The guest type already exist.", .DuplicateCaption = "Duplicate guest type",
                  .NewCaption = "New Guest Type", .ChangeCaption = "Change Guest Type", .UpdatedEnding = " record updated ",
                  .UpdateFailure = "Failure - retry Guest Type update action",
                  .DeleteLabel = " record affected - guest type: ", .DeleteErrorPrefix = "Delete Problem Details: ",
                  .Missing = "Guest type", .References = {guest.arg("GuestTypeID"), param.arg("ParmDefGuestType")},
                  .Form = [] { return frmSetupQuendles.get(); }, .Tab = 0, .Grid = "grdGuestType", .BtnNew = "BtnGuestTypeAdd",
                  .BtnChange = "btnGuestTypeChange", .BtnDelete = "btnGuestTypeDelete",
                  .NoChangeText = "No guest type was selected to be changed.",
                  .NoDeleteText = "No guest type was selected for deletion.", .NoDeleteCaption = ns,
                  .InUseText = MsgGuestTypeInUse, .InUseCaption = "Cannot Delete Guest Type ",
                  .ConfirmPrefix = "Are you sure you want to delete guest type: "});
        // The tests call this list salutation, while its table says title and its texts use both
        // words. Look it up under the name given here.
        c.append({.Name = "salutation", .Table = "qn_GuestTitle", .Key = "GuestTitleID", .Text = "GuestTitleDesc",
                  .Dialog = [] { return frmSetupGuestTitle.get(); }, .Mode = &GuestTitleMode, .SelDesc = &SelectedGuestTitleDesc,
                  .SelId = &GuestTitleSelId, .Locate = LocateGuestTitleId, .CheckInUse = CheckGuestTitleInUse,
                  .Delete = DeleteGuestTitle, .Update = UpdateGuestTitle, .InUse = &GuestTitleInUse,
                  .RequiredText = "A guest salutation must be entered.", .RequiredCaption = "Guest title missing",
                  .DuplicateText = "The guest salutation already exist.", .DuplicateCaption = "Duplicate guest title",
                  .NewCaption = "New Guest Title", .ChangeCaption = "Change Guest Title", .UpdatedEnding = " record updated ",
                  .UpdateFailure = "Failure - retry Guest title update action",
                  .DeleteLabel = " record affected - guest title: ", .DeleteErrorPrefix = "Delete Problem Details: ",
                  .Missing = "Guest title", .References = {guest.arg("GuestTitleID"), param.arg("ParmDefGuestSalu")},
                  .Form = [] { return frmSetupQuendles.get(); }, .Tab = 1, .Grid = "grdGuestTitle", .BtnNew = "btnGuestTitleAdd",
                  .BtnChange = "btnGuestTitleChange", .BtnDelete = "bntGuestTitleDelete",
                  .NoChangeText = "No guest salutation was selected to be changed.",
                  .NoDeleteText = "No guest salutation was selected for deletion.", .NoDeleteCaption = ns,
                  .InUseText = MsgGuestTitleInUse, .InUseCaption = "Cannot Delete Guest Title ",
                  .ConfirmPrefix = "Are you sure you want to delete guest salutation: "});
        // Its in-use caption ends without a blank, unlike those of guest type and salutation on
        // the same form.
        c.append({.Name = "nationality", .Table = "qn_GuestNation", .Key = "GuestNatID", .Text = "GuestNatDesc",
                  .Dialog = [] { return frmSetupGuestNation.get(); }, .Mode = &GuestNationMode, .SelDesc = &SelectedGuestNationDesc,
                  .SelId = &GuestNationSelId, .Locate = LocateGuestNationId, .CheckInUse = CheckGuestNationInUse,
                  .Delete = DeleteGuestNation, .Update = UpdateGuestNation, .InUse = &GuestNationInUse,
                  .RequiredText = "A guest nationality must be entered.", .RequiredCaption = "Guest nationality missing",
                  .DuplicateText = "The guest nationality already exist.", .DuplicateCaption = "Duplicate nationality",
                  .NewCaption = "New Guest Nationality", .ChangeCaption = "Change Guest Nation",
                  .UpdatedEnding = " record updated ", .UpdateFailure = "Failure - retry Guest Nation update action",
                  .DeleteLabel = " record affected - guest nationality: ", .DeleteErrorPrefix = "Delete Problem Details: ",
                  .Missing = "Guest nationality", .References = {guest.arg("GuestNatID"), param.arg("ParmDefGuestNation")},
                  .Form = [] { return frmSetupQuendles.get(); }, .Tab = 2, .Grid = "grdGuestNation",
                  .BtnNew = "btnGuestNationAdd", .BtnChange = "bntGuestNationChange", .BtnDelete = "btnGuestNationDelete",
                  .NoChangeText = "No guest nationality was selected to be changed.",
                  .NoDeleteText = "No guest nationality was selected for deletion.", .NoDeleteCaption = ns,
                  .InUseText = MsgGuestNationInUse, .InUseCaption = "Cannot Delete Guest Nationality",
                  .ConfirmPrefix = "Are you sure you want to delete guest nationality: "});
        // Reservations, bill headers and payments can each refer to a card type, so it has three
        // references and no parameter default. Its grid is on tab 1 of the payment form; payment
        // method, the next case, is on tab 0.
        c.append({.Name = "card type", .Table = "qn_CreditCard", .Key = "CardTypeID", .Text = "CardTypeDesc",
                  .Dialog = [] { return frmSetupCardTypes.get(); }, .Mode = &CardTypeMode, .SelDesc = &CardTypeSelDesc,
                  .SelId = &CardTypeSelId, .Locate = LocateCardTypeId, .CheckInUse = CheckCardTypeInUse,
                  .Delete = DeleteCardType, .Update = UpdateCardType, .InUse = &CardTypeInUse,
                  .RequiredText = "A credit card type must be entered.", .RequiredCaption = "Credit card type missing",
                  .DuplicateText = "The credit card type already exists.", .DuplicateCaption = "Duplicate credit card type",
                  .NewCaption = "New Credit Card Type", .ChangeCaption = "Change Credit Type",
                  .UpdatedEnding = " record updated ", .UpdateFailure = "Failure - retry Credit Card update action",
                  .DeleteLabel = " record affected - credit card type: ", .DeleteErrorPrefix = "Delete Problem Details: ",
                  .Missing = "Credit card type",
                  .References = {resv.arg("ResvCardTypeIdFK"), bill.arg("BillPayCardTypeFK"), pay.arg("PayCardTypeIdFK")},
                  .Form = [] { return frmSetupPayment.get(); }, .Tab = 1, .Grid = "grdCardType", .BtnNew = "btnAddCardType",
                  .BtnChange = "btnChangeCardType", .BtnDelete = "bntDeleteCardType",
                  .NoChangeText = "No credit card type was selected to be changed.",
                  .NoDeleteText = "No credit card type was selected for deletion.", .NoDeleteCaption = ns,
                  .InUseText = MsgCardTypeInUse, .InUseCaption = "Credit Card Type in use",
                  .ConfirmPrefix = "Are you sure you want to delete credit card type: "});
        // The tests test for this name in places: a duplicate description here still updates the
        // account number, and the text after an update goes to a status panel and not to the
        // simple status text. Renaming the case means changing those comparisons too.
        c.append({.Name = "payment method", .Table = "qn_PAYMETHOD", .Key = "PayMethodID", .Text = "PayMethodDesc",
                  .Dialog = [] { return frmSetupPaymentMethod.get(); }, .Mode = &PayMethodMode, .SelDesc = &PayMethodSelDesc,
                  .SelId = &PayMethodSelId, .Locate = LocatePayMethodId, .CheckInUse = CheckPayMethodInUse,
                  .Delete = DeletePayMethod, .Update = UpdatePayMethod, .InUse = &PayMethodInUse,
                  .RequiredText = "A payment method must be entered.", .RequiredCaption = "Payment method missing",
                  .DuplicateText = "The payment method already exist.", .DuplicateCaption = "Duplicate payment method",
                  .NewCaption = "New Payment Method", .ChangeCaption = "Change Payment Method",
                  .UpdatedEnding = " record updated ", .UpdateFailure = "Failure - retry Payment Method update action",
                  .DeleteLabel = " record affected - payment method: ", .DeleteErrorPrefix = "Delete Problem Details: ",
                  .Missing = "Payment method",
                  .References = {resv.arg("ResvPayMethodIdFK"), bill.arg("BillPayMethodFK"), pay.arg("PayMethodIdFK")},
                  .Form = [] { return frmSetupPayment.get(); }, .Tab = 0, .Grid = "grdPayMethod", .BtnNew = "btnAddPaymentMethod",
                  .BtnChange = "btnChangePaymentMethod", .BtnDelete = "btnDeletePaymentMethod",
                  .NoChangeText = "No payment method was selected to be changed.",
                  .NoDeleteText = "No payment method was selected for deletion.", .NoDeleteCaption = ns,
                  .InUseText = MsgPayMethodInUse, .InUseCaption = "Payment Method in use",
                  .ConfirmPrefix = "Are you sure you want to delete payment method: "});
        // Here the ID is the text the user types and the GUID is the key, so SelDesc points to
        // ServiceGroupSelId and SelId to ServiceGroupSelGuid. Missing stays empty because the
        // locate reports an ID it cannot find by itself, and the tests then expect that message.
        c.append({.Name = "service group", .Table = "QN_SERVICEGROUP", .Key = "ServiceGUID", .Text = "ServiceID",
                  .Dialog = [] { return frmServiceIDDetails.get(); }, .Mode = &ServiceGroupMode, .SelDesc = &ServiceGroupSelId,
                  .SelId = &ServiceGroupSelGuid, .Locate = LocateServiceGroupId, .CheckInUse = CheckServiceGroupInUse,
                  .Delete = DeleteServiceGroup, .Update = UpdateServiceGroup, .InUse = &ServiceGroupInUse,
                  .RequiredText = "A service ID must be entered.", .RequiredCaption = "Service ID missing",
                  .DuplicateText = "The service ID already exists.", .DuplicateCaption = "Duplicate service ID",
                  .NewCaption = "New Service ID", .ChangeCaption = "Change Service ID", .UpdatedEnding = " record updated ",
                  .UpdateFailure = "Failure - retry Service ID update action", .DeleteLabel = " record affected - service ID: ",
                  .DeleteErrorPrefix = "Delete Problem Details: ", .Missing = "",
                  .References = {"INSERT INTO QN_SERVICE (ServGUID, ServIDFK) VALUES ('{S}', :PK)"},
                  .Form = [] { return frmSetupServices.get(); }, .Tab = 0, .Grid = "grdServiceGroup",
                  .BtnNew = "btnAddServiceID", .BtnChange = "btnChangeServiceID", .BtnDelete = "btnDeleteServiceID",
                  .NoChangeText = "No service ID was selected to be changed.",
                  .NoDeleteText = "No service ID was selected for deletion.", .NoDeleteCaption = nsb,
                  .InUseText = MsgServiceGroupInUse, .InUseCaption = "Cannot Delete Service Type",
                  .ConfirmPrefix = "Are you sure you want to delete service ID: "});
        return c;
    }();
    // Nothing alters the vector after it is built, so references to its cases stay good for the
    // whole run.
    return cases;
}

// Compares the name exactly. An unknown name ends the run through qFatal, which does not return,
// so a mistyped name shows at once and callers need no check.
inline const TCodeListCase& CodeListCase(const QString& name)
{
    for (const auto& c : CodeListCases())
        if (c.Name == name)
            return c;
    qFatal("no code list %s", qPrintable(name));
}

// Finds a button at any depth below the form, on tab pages not in front as well. A missing one
// ends the run with its name, so callers can click the result without testing for null.
inline QPushButton* Button(QWidget* form, const QString& name)
{
    auto* b = form->findChild<QPushButton*>(name);
    if (!b)
        qFatal("no button %s", qPrintable(name));
    return b;
}

// Clicks a cell of a grid as the program counts it (row 0 the header).
inline void ClickCell(TDataGrid* grid, int column, int row, bool twice = false)
{
    // The model counts data rows from 0 and has no header row, so row 1 of the program is model
    // row 0. The column is passed on unshifted, 0 being the indicator column. Row 0 would ask for
    // model row -1, which has no cell. The click goes to the viewport because visualRect() gives
    // viewport coordinates.
    const QRect r = grid->visualRect(grid->model()->index(row - 1, column));
    if (twice)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    else
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}
