#pragma once
// The forms and controls tests build as stand-ins for the real forms, by the object names the
// procedures look them up by, each with the tests that build it; tst_standinnames checks every
// name against the forms' Designer files, so a renamed control fails there first. The stand-ins
// that make their controls from a list read the list here.
#include <QList>
#include <QString>
#include <QStringList>

namespace StandIn {

// The reservation form's edits and lists the reservation procedures read.
inline const QStringList ResvEdits{"edtResNo",   "edtGuestNumber", "edtResType", "edtResSource",  "edtResSeason",
                                   "edtDeposit", "edtCancelledReason", "edtComments", "edtDepartAdd", "edtQuoteId",
                                   "edtConfirm", "edtGuestName",       "edtProviderRef"};
inline const QStringList ResvLists{"cboResStatus", "cboResType", "cboResSource", "cboResSeason", "cboServType"};
// The room allocation form's edits its Save reads.
inline const QStringList RoomAllocEdits{"edtRoomNo",    "edtAdult",     "edtChildren",   "edtAdultRate",
                                        "edtChildRate", "edtGuestName", "edtTotalNights"};
// The payment details dialog's edits the card checks read.
inline const QStringList PayMethodEdits{"edtResvNumber", "edtBankName", "edtCreditCardNo", "edtCCV", "edtComments", "edtPayerName"};
// The guest form's edits a picked closed quotation fills with its client.
inline const QStringList GuestQuoteEdits{"edtGuestName", "edtGuestSurname", "edtGuestAdd1",    "edtGuestAdd2",
                                         "edtGuestCity", "edtGuestState",   "edtGuestCountry", "edtPostCode",
                                         "edtGuestTel",  "edtMobilNo",      "edtEMail",        "edtGuestFaxNo"};

} // namespace StandIn

// One real form as the stand-ins name it: its object name and the controls they make.
struct TStandInForm {
    QString Form;
    QStringList Controls;
};

inline const QList<TStandInForm>& StandInForms()
{
    static const QList<TStandInForm> forms{
        // tst_resvprocs, tst_roomalloc (RoomAllocStandIns), tst_roomallocform, tst_proclib, tst_docfields
        {"frmNewReservation", StandIn::ResvEdits + StandIn::ResvLists + QStringList{"grdRoomAlloc", "edtTaxTotal", "lblTaxPerStr"}},
        // tst_resvprocs, tst_roomalloc (RoomAllocStandIns)
        {"frmQuendleRoomAlloc",
         StandIn::RoomAllocEdits + QStringList{"lblRatesDesc", "cboRoomAllocGender", "dteArrivalDate", "dteDepartDate"}},
        // tst_resvprocs
        {"frmPaymentMethod", StandIn::PayMethodEdits + QStringList{"dteExpDate"}},
        // tst_quotes
        {"frmClosedQuotes", {"grdClosedQuotes"}},
        // tst_quoteform
        {"frmCreateQuendle", StandIn::GuestQuoteEdits},
        // tst_roomalloc
        {"frmBookSummary", {"grdRoomSummary", "lblTotal"}},
        // tst_guestform, tst_resvprints
        {"frmAvailability", {"dteAvailDate", "grdAvailGrid"}},
        // tst_resvform
        {"frmAgentDetails", {}},
        // tst_formlookup
        {"frmSetupResType", {"edtResType"}},
        // tst_referencedata, tst_roomallocform
        {"frmMainForm", {"mnuFreePos"}},
    };
    return forms;
}

// Forms tests make up that are no form of the program: tst_formpolicy's frmTest carries the
// kinds of control a policy rule names.
inline const QStringList& MadeUpForms()
{
    static const QStringList forms{"frmTest"};
    return forms;
}
