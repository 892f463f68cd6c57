#pragma once
#include <QObject>
#include <QString>

#include "ConnectDatabase.h"
#include "Connection.h"
#include "DataSet.h"
#include "DataSource.h"
#include "FormPolicy.h"
#include "SecurityDlg.h"
#include "SecurityManager.h"
#include <functional>

// The code-list procedures belong to this unit.
#include "CodeLists.h"
#include "ReferenceData.h"
#include "Guests.h"
// So do the procedures of rooms, rates, taxes, services and currencies.
#include "RoomsAndRates.h"
// So do the explorer views' lists and searches.
#include "ExplorerViews.h"

// The data module: the program's one connection and the datasets every form works through.
class TQnDataMod : public QObject {
    Q_OBJECT
public:
    explicit TQnDataMod(QObject* parent = nullptr);
    ~TQnDataMod() override;

    TADOConnection ADOConnection;

    // Document counters and the shared work query.
    TADOQuery SeqNoQuery{&ADOConnection};
    TADODataSet ADOSeqNoDataSet{&ADOConnection};
    TDataSource SeqNoDataSource{&ADOSeqNoDataSet};
    TADOQuery QNQuery{&ADOConnection};
    TADOQuery QNQuery2{&ADOConnection};
    // The audit row's insert alone: its statement stays prepared between units (WriteAuditRow).
    TADOQuery AuditWriteQuery{&ADOConnection};

    // System parameters.
    TADOQuery ParamQuery{&ADOConnection};

    // --- Code lists: reservation sources, types and seasons, room types, guest types, titles,
    // nationalities, payment methods, card types and service groups. Per list a work query, and a
    // list dataset (stored command set in the constructor) with its data source for grids, lookup
    // lists and the locate by description.
    TADOQuery ResQuery{&ADOConnection};
    TADODataSet ADODataSetResSource{&ADOConnection};
    TDataSource ResDataSource{&ADODataSetResSource};
    TADOQuery ResTypeQuery{&ADOConnection};
    TADODataSet ADOResTypeDataSet{&ADOConnection};
    TDataSource ResTypeDataSource{&ADOResTypeDataSet};
    TADOQuery ResSeasonQuery{&ADOConnection};
    TADODataSet ADOResSeasonDataSet{&ADOConnection};
    TDataSource ResSeasonDataSource{&ADOResSeasonDataSet};
    TADOQuery RoomTypeQuery{&ADOConnection};
    TADODataSet ADORoomTypeDataSet{&ADOConnection};
    TDataSource RoomTypeDataSource{&ADORoomTypeDataSet};
    TADOQuery GuestTypeQuery{&ADOConnection};
    TADODataSet ADOGuestTypeDataSet{&ADOConnection};
    TDataSource GuestTypeDataSource{&ADOGuestTypeDataSet};
    TADOQuery GuestTitleQuery{&ADOConnection};
    TADODataSet ADOGuestTitleDataSet{&ADOConnection};
    TDataSource GuestTitleDataSource{&ADOGuestTitleDataSet};
    TADOQuery NationQuery{&ADOConnection};
    TADODataSet ADONationDataSet{&ADOConnection};
    TDataSource NationDataSource{&ADONationDataSet};
    TADOQuery PayMQuery{&ADOConnection};
    TADODataSet ADOPayMDataSet{&ADOConnection};
    TDataSource PayMDataSource{&ADOPayMDataSet};
    TADOQuery CreditCardQuery{&ADOConnection};
    TADODataSet ADOCreditCardDataSet{&ADOConnection};
    TDataSource CreditCardDataSource{&ADOCreditCardDataSet};
    TADOQuery ServiceGrpQuery{&ADOConnection};
    TADODataSet ADOServiceGroupDataSet{&ADOConnection};
    TDataSource ServiceGrpDataSource{&ADOServiceGroupDataSet};
    // The rooms' and services' work queries; the room-type and service-group in-use checks run on them.
    TADOQuery RoomQuery{&ADOConnection};
    TADOQuery ServiceQuery{&ADOConnection};
    // Sets the stored commands of the code-list datasets (CodeLists.cpp).
    void SetCodeListCommands();
    // --- end of code lists

    // --- Agents, shift users, emergency contacts, organisation, parameters, letters and the
    // update log (ReferenceData.cpp).
    TADOQuery TravAgQuery{&ADOConnection};
    TADODataSet ADOTravAgDataSet{&ADOConnection};
    TDataSource TravAgDataSource{&ADOTravAgDataSet};
    TADODataSet ADOUserDataSet{&ADOConnection};
    TDataSource ADOUserDataSource{&ADOUserDataSet};
    TADOQuery EmDeskQuery{&ADOConnection};
    TADODataSet ADOEmDeskDataSet{&ADOConnection};
    TDataSource EmDeskDataSource{&ADOEmDeskDataSet};
    TADOQuery CompQuery{&ADOConnection};
    TADODataSet ADOCompDataSet{&ADOConnection};
    TADODataSet ADOParamDataSet{&ADOConnection};
    TADOQuery LettersQuery{&ADOConnection};
    // The diary: appointments read, written, and listed for one day.
    TADOQuery TLDiarixQuery{&ADOConnection};
    TADOQuery TLDiarixQuery2{&ADOConnection};
    TADODataSet ADODiarixDataSet{&ADOConnection};
    TDataSource ADODiarixDataSource{&ADODiarixDataSet};
    TADODataSet ADOConfLetterDataSet{&ADOConnection};
    TDataSource ADOConfLetterDataSource{&ADOConfLetterDataSet};
    TADODataSet ADOGuestLetterDataSet{&ADOConnection};
    TDataSource ADOGuestLetterDataSource{&ADOGuestLetterDataSet};
    TADODataSet ADOEmailTextDataSet{&ADOConnection};
    TDataSource ADOEmailtextDatasource{&ADOEmailTextDataSet};
    TADODataSet ADODBUpdatesDataSet{&ADOConnection};
    TDataSource ADODBUpdatesDataSource{&ADODBUpdatesDataSet};
    // Sets the stored commands of these datasets.
    void SetReferenceDataCommands();
    // --- end of agents ... update log
    // --- Rooms, room rates, tax rates, services and currencies: the work queries of their
    // procedures and the list datasets (stored commands in RoomsAndRates.cpp) behind the set-up
    // grids and look-up lists. RoomQuery, ServiceQuery and QNQuery serve them too.
    TADOQuery RateQuery{&ADOConnection};
    TADOQuery TaxQuery{&ADOConnection};
    TADOQuery ServTaxQuery{&ADOConnection};
    TADODataSet ADORoomDataSet{&ADOConnection};
    TDataSource RoomDataSource{&ADORoomDataSet};
    TADODataSet ADORateDataSet{&ADOConnection};
    TDataSource RateDataSource{&ADORateDataSet};
    TADODataSet ADOTaxDataSet{&ADOConnection};
    TDataSource TaxDataSource{&ADOTaxDataSet};
    TADODataSet ADOServiceDataSet{&ADOConnection};
    TDataSource ServiceDataSource{&ADOServiceDataSet};
    TADODataSet ADOCurrencyDataSet{&ADOConnection};
    TDataSource ADOCurrencyDataSource{&ADOCurrencyDataSet};
    // Sets the stored commands of these datasets (RoomsAndRates.cpp).
    void SetRoomsAndRatesCommands();
    // --- end of rooms, rates, taxes, services and currencies
    // --- Explorer grid: every list and search of the main window's views (ExplorerViews.cpp).
    TADODataSet ADOTLMainGridDataSet{&ADOConnection};
    TDataSource ADOTLMainGridDataSource{&ADOTLMainGridDataSet};
    // The search panel's status lists, read only (fixed commands in ExplorerViews.cpp); its
    // reservation-type, source, guest-type and payment-method lists are the code lists above.
    TADODataSet ADOResStatusDataSet{&ADOConnection};
    TDataSource ResStatusDataSource{&ADOResStatusDataSet};
    TADODataSet ADOPayStatusDataSet{&ADOConnection};
    TDataSource payStatusDataSource{&ADOPayStatusDataSet};
    TADODataSet ADOBillStatusDataSet{&ADOConnection};
    TDataSource BillStatusDataSource{&ADOBillStatusDataSet};
    TADODataSet ADOQuoteStatusDataSet{&ADOConnection};
    TDataSource ADOQuoteStatusDataSource{&ADOQuoteStatusDataSet};
    void SetSearchLookupCommands();
    // --- end of explorer grid

    // --- Quotations: the grids of the quotation form and the closed-quote picker, one per grid
    // (statements in Quotes.cpp); QNQuery serves the quotation procedures.
    TADODataSet ADOServiceQuoteDataSet{&ADOConnection};
    TDataSource ADOServiceQuoteDataSource{&ADOServiceQuoteDataSet};
    TADODataSet ADOQuoteLinesDataSet{&ADOConnection};
    TDataSource ADOQuoteLinesDataSource{&ADOQuoteLinesDataSet};
    TADODataSet ADOQuoteRoomsDataSet{&ADOConnection};
    TDataSource ADOQuoteRoomsDataSource{&ADOQuoteRoomsDataSet};
    TADODataSet ADOQuoteRatesDataSet{&ADOConnection};
    TDataSource ADOQuoteRatesDataSource{&ADOQuoteRatesDataSet};
    TADODataSet ADOClosedQuotesDataSet{&ADOConnection};
    TDataSource ADOClosedQuotesDataSource{&ADOClosedQuotesDataSet};
    // --- end of quotations

    // --- Guests: the guest rows' work query and the datasets of the guest forms' grids, one per grid.
    TADOQuery GuestQuery{&ADOConnection};
    TADODataSet ADOQuickSearchDataSet{&ADOConnection};
    TDataSource QuickSearchDataSource{&ADOQuickSearchDataSet};
    TADODataSet ADOGuestPrefRoomDataSet{&ADOConnection};
    TDataSource ADOGuestPrefRoomDataSource{&ADOGuestPrefRoomDataSet};
    TADODataSet ADOGuestHistoryDataSet{&ADOConnection};
    TDataSource GuestHistoryDataSource{&ADOGuestHistoryDataSet};
    TADODataSet ADOGuestConsumptionDataSet{&ADOConnection};
    TDataSource ADOGuestConsumptionDataSource{&ADOGuestConsumptionDataSet};
    TADODataSet ADOQnHistoryDataSet{&ADOConnection};
    TDataSource QnHistoryDataSource{&ADOQnHistoryDataSet};
    TADODataSet ADOResSummaryDataSet{&ADOConnection};
    TDataSource ResSummaryDataSource{&ADOResSummaryDataSet};
    // --- end of guests

    // --- Reservations: the header's work queries and those of the rows its delete and
    // cancellation remove (Reservations.cpp).
    TADOQuery ResvQuery{&ADOConnection};
    TADOQuery ResvSummaryQuery{&ADOConnection};
    TADOQuery RoomAllocQuery{&ADOConnection};
    TADOQuery BillLineQuery{&ADOConnection};
    TADOQuery BillHeaderQuery{&ADOConnection};
    TADOQuery PaymentQuery{&ADOConnection};
    // --- end of reservations

    // --- Room allocation (RoomAllocation.cpp): the rooms of a reservation, of a bill and of a room.
    TADOQuery RoomsBookedQuery{&ADOConnection};
    TADODataSet ADORoomAllocDataSet{&ADOConnection};
    TDataSource RoomAllocDataSource{&ADORoomAllocDataSet};
    TADODataSet ADORoomSummaryDataSet{&ADOConnection};
    TDataSource RoomSummaryDataSource{&ADORoomSummaryDataSet};
    TADODataSet ADOBillRoomListDataSet{&ADOConnection};
    TDataSource ADOBillRoomListDataSource{&ADOBillRoomListDataSet};
    // --- end of room allocation

    // --- Bills: the grids of the invoice forms (BillHeaders.cpp, BillLines.cpp); the header, line
    // and payment work queries are those above.
    TADODataSet ADOBillLineDataSet{&ADOConnection};
    TDataSource BillLineDataSource{&ADOBillLineDataSet};
    TADODataSet ADOSplitBillDataSet{&ADOConnection};
    TDataSource ADOSplitBillDataSource{&ADOSplitBillDataSet};
    TADODataSet ADOSplitBillLinesDataSet{&ADOConnection};
    TDataSource ADOSplitBillLinesDataSource{&ADOSplitBillLinesDataSet};
    TADODataSet ADOSundryBillLineDataSet{&ADOConnection};
    TDataSource ADOSundryBillLineDataSource{&ADOSundryBillLineDataSet};
    // Point-of-sale staging rows: the viewer's list and the two invoices' pages (PosPosting.cpp).
    TADODataSet ADOFreePosDataSet{&ADOConnection};
    TDataSource ADOFreePosDataSource{&ADOFreePosDataSet};
    TADODataSet ADOFreePosBillingDataSet{&ADOConnection};
    TDataSource ADOFreePosBillingDataSource{&ADOFreePosBillingDataSet};
    TADODataSet ADOFreePosBillSplitDataSet{&ADOConnection};
    TDataSource ADOFreePosBillSplitDataSource{&ADOFreePosBillSplitDataSet};
    // The bill picker's list of a reservation's bills (Payments.cpp).
    TADODataSet ADOPayAllocDataSet{&ADOConnection};
    TDataSource ADOPayAllocDataSource{&ADOPayAllocDataSet};
    // --- end of bills
    // --- Accounting export (AcctSales.cpp): the paid sales of a period.
    TADODataSet ADOAcctDataSet{&ADOConnection};
    TDataSource ADOAcctDataSource{&ADOAcctDataSet};
    // --- end of accounting export

    // --- Shift audit: the audit viewer's grid (statements in AuditTrail.cpp).
    TADODataSet ADOAuditDataSet{&ADOConnection};
    TDataSource ADOAuditDataSource{&ADOAuditDataSet};
    // --- end of shift audit

    // --- Security: the six tables and the manager bound to them.
    TADOTable ADOSecUserTable{&ADOConnection};
    TADOTable ADOSecUserAccessTable{&ADOConnection};
    TADOTable ADOSecGroupTable{&ADOConnection};
    TADOTable ADOSecGroupAccessTable{&ADOConnection};
    TADOTable ADOSecGroupMembersTable{&ADOConnection};
    TADOTable ADOSecPermissionsTable{&ADOConnection};

    TSecurityManager uilSecurityManager{&ADOConnection};
    TSecurityDlg uilSecurityDlg{&uilSecurityManager};
    // Every form shown while this module lives carries the policy named after it.
    TFormPolicyAttacher FormPolicies{&uilSecurityManager};
    // Run after a successful login (the main window shows the user).
    std::function<void()> OnSuccessfulLogin;

    void DataModuleCreate();

    // Why the start-up connection failed (empty when it worked), for the login to report.

    QString ConnectionError;
    // Opens the six security tables, in order; the first failure reaches the caller.
    void ActivateSecurityTables();
    QString CurrentUserName() const { return uilSecurityManager.CurrentUser(); }
    void Logout() { uilSecurityManager.Logout(); }

public slots:
    void uilSecurityManagerSuccessfulLogin();
    void uilSecurityManagerFailedLogin();
    void uilSecurityManagerDisabledLogin(const QString& userName);
    void uilSecurityDlgUserDeleted(const QString& userName);
    // --- end of security
};

extern TQnDataMod* QnDataMod;

// The data module the procedures work on.
inline TQnDataMod& dm()
{
    return *QnDataMod;
}

// The statement text a grid-binding procedure builds before assigning it to its dataset.
extern QString ModuleSqlText;

// (Re)connects the module's connection; outcome in ConnectionStatusText.
void ConnectDatabase();

// Deletes the audit row SelectedAuditId.
void DeleteAuditRecord();

// A new GUID in braced upper-case text form (38 characters); empty when none could be made.
QString NewGuidString();
