-- Front-office tables of the base database: document counters, audit trail,
-- reservations, room allocations, guests, quotations, letters, bills,
-- payments, the status pick lists and the diary.

-- Document counters: one row per number series (QNST, RSV, BILL, PYMT, QNQT).
CREATE TABLE qn_Sequence (
    SeqNoID VARCHAR(40) PRIMARY KEY,
    SeqLast INTEGER,
    SeqDate TIMESTAMP,
    SeqMax INTEGER
);

-- Shift audit trail: one row per audited change, written in the same
-- transaction as the change itself.
CREATE TABLE QN_SHIFTAUDIT (
    AudId VARCHAR(40) PRIMARY KEY,
    AudTxnDateTime TIMESTAMP,
    AudTxnDateOnly TIMESTAMP,
    AudTxnTime TIMESTAMP,
    AudTxnTimeStr VARCHAR(5),
    AudShiftUserIdFK VARCHAR(40),
    AudShiftUserName VARCHAR(50),
    AudTxnDesc VARCHAR(50),
    AudRoomNo VARCHAR(40),
    AudDocNo VARCHAR(40),
    AudStatus VARCHAR(20),
    AudGuestName VARCHAR(100),
    AudAmount DOUBLE PRECISION,
    AudLogonId VARCHAR(50)
);
CREATE INDEX ix_qn_shiftaudit_audtxndateonly ON QN_SHIFTAUDIT (AudTxnDateOnly);
CREATE INDEX ix_qn_shiftaudit_audshiftuseridfk ON QN_SHIFTAUDIT (AudShiftUserIdFK);
-- A refund's row found by its payment number and status (the shift report of refunds)
CREATE INDEX ix_qn_shiftaudit_auddocno_audstatus ON QN_SHIFTAUDIT (AudDocNo, AudStatus);
-- Keys and statuses compared ignoring letter case and blanks (status filters, in-use checks)
CREATE INDEX ix_qn_shiftaudit_upper_audshiftuseridfk ON QN_SHIFTAUDIT (UPPER(TRIM(AudShiftUserIdFK)));

-- Reservations: booking guest, status, stay period and persons (filled once
-- rooms are allocated), totals, agent and commission, tax rule, payment
-- details and display currency.
CREATE TABLE qn_RESERVA (
    ResvNo VARCHAR(9) PRIMARY KEY,
    ResvGuestNoFK VARCHAR(40),
    ResvStatus VARCHAR(20),
    ResvTypeIdFK VARCHAR(40),
    ResvSourceIdFK VARCHAR(40),
    ResvSeasonIdFK VARCHAR(40),
    ResvServIdFK VARCHAR(40),
    ResvDate TIMESTAMP,
    ResvDeposit NUMERIC(19,4),
    ResvCancelledRea VARCHAR(40),
    ResvComments VARCHAR(30),
    ResvBillCreated VARCHAR(1),
    ResvDepartAdd VARCHAR(40),
    ResvDateTime TIMESTAMP,
    ResvTaxInd VARCHAR(1),
    ResvTaxPerc DOUBLE PRECISION,
    ResvTaxKeyIdFK VARCHAR(40),
    ResvComInd VARCHAR(2),
    ResvAgentRef VARCHAR(15),
    ResvComPerc DOUBLE PRECISION,
    ResvAgentIdFK VARCHAR(40),
    ResvQuoteIdFK VARCHAR(11),
    ResvOnlineInd VARCHAR(1),
    ResvNightsBridgeRefNo INTEGER,
    ResvDepositDueDate TIMESTAMP,
    ResvBalanceDueDate TIMESTAMP,
    ResvGroupName VARCHAR(30),
    ResvNotes VARCHAR(1999),
    ResvDayUseInd VARCHAR(1),
    ResvTimeArrive VARCHAR(5),
    ResvTimeDepart VARCHAR(5),
    ResvWalkInInd VARCHAR(1),
    ResvStayOver VARCHAR(1),
    ResvShiftPeriod TIMESTAMP,
    ResvShiftTimeStr VARCHAR(5),
    ResvShiftClerk VARCHAR(5),
    ResvShiftClerkName VARCHAR(50),
    ResvAgentTabBillAddressInd VARCHAR(1),
    ResvBillAddressInd VARCHAR(1),
    ResvDateArrive TIMESTAMP,
    ResvDateDepart TIMESTAMP,
    ResvTotalNights INTEGER,
    ResvBedNights INTEGER,
    ResvAdults INTEGER,
    ResvChild INTEGER,
    ResvTotal NUMERIC(19,4),
    ResvPayMethodIdFK VARCHAR(40),
    ResvCardTypeIdFK VARCHAR(40),
    ResvBankName VARCHAR(30),
    -- card numbers are stored encrypted, hence no fixed width
    ResvCreditCardNo TEXT,
    ResvCCV VARCHAR(4),
    ResvPayComments VARCHAR(30),
    ResvExpDate TIMESTAMP,
    ResvPayerName VARCHAR(100),
    ResvCurrencyIdFK VARCHAR(40),
    ResvCurrencyRate DOUBLE PRECISION,
    ResvCurrInd VARCHAR(1),
    ResvConfDate VARCHAR(40)
);
CREATE INDEX ix_qn_reserva_resvguestnofk ON qn_RESERVA (ResvGuestNoFK);
-- A guest's reservations of a status (the guest form's past stays): the guest's rows, not every
-- reservation of the status; without statistics SQLite takes the index that matches the most terms.
CREATE INDEX ix_qn_reserva_resvguestnofk_upper_resvstatus ON qn_RESERVA (ResvGuestNoFK, UPPER(TRIM(ResvStatus)));
CREATE INDEX ix_qn_reserva_resvstatus ON qn_RESERVA (ResvStatus);
CREATE INDEX ix_qn_reserva_resvdatearrive ON qn_RESERVA (ResvDateArrive);
CREATE INDEX ix_qn_reserva_resvnightsbridgerefno ON qn_RESERVA (ResvNightsBridgeRefNo);
-- the 60-day list and the date-range searches read only their days
CREATE INDEX ix_qn_reserva_resvdate ON qn_RESERVA (ResvDate);
-- Guests Today (departing today or later) and the departure-date searches
CREATE INDEX ix_qn_reserva_resvdatedepart ON qn_RESERVA (ResvDateDepart);
-- Keys and statuses compared ignoring letter case and blanks (status filters, in-use checks)
CREATE INDEX ix_qn_reserva_upper_resvstatus ON qn_RESERVA (UPPER(TRIM(ResvStatus)));
CREATE INDEX ix_qn_reserva_upper_resvsourceidfk ON qn_RESERVA (UPPER(TRIM(ResvSourceIdFK)));
CREATE INDEX ix_qn_reserva_upper_resvtypeidfk ON qn_RESERVA (UPPER(TRIM(ResvTypeIdFK)));
CREATE INDEX ix_qn_reserva_upper_resvseasonidfk ON qn_RESERVA (UPPER(TRIM(ResvSeasonIdFK)));
CREATE INDEX ix_qn_reserva_upper_resvpaymethodidfk ON qn_RESERVA (UPPER(TRIM(ResvPayMethodIdFK)));
CREATE INDEX ix_qn_reserva_upper_resvcardtypeidfk ON qn_RESERVA (UPPER(TRIM(ResvCardTypeIdFK)));
CREATE INDEX ix_qn_reserva_upper_resvagentidfk ON qn_RESERVA (UPPER(TRIM(ResvAgentIdFK)));
CREATE INDEX ix_qn_reserva_upper_resvshiftclerk ON qn_RESERVA (UPPER(TRIM(ResvShiftClerk)));
CREATE INDEX ix_qn_reserva_upper_resvtaxkeyidfk ON qn_RESERVA (UPPER(TRIM(ResvTaxKeyIdFK)));
CREATE INDEX ix_qn_reserva_upper_resvservidfk ON qn_RESERVA (UPPER(TRIM(ResvServIdFK)));
CREATE INDEX ix_qn_reserva_upper_resvcurrencyidfk ON qn_RESERVA (UPPER(TRIM(ResvCurrencyIdFK)));
-- A source or type with its date window: the range's rows alone, not every reservation of the source
-- or type. Without statistics SQLite takes the index that matches the most terms.
CREATE INDEX ix_qn_reserva_upper_resvsourceidfk_resvdate ON qn_RESERVA (UPPER(TRIM(ResvSourceIdFK)), ResvDate);
CREATE INDEX ix_qn_reserva_upper_resvtypeidfk_resvdate ON qn_RESERVA (UPPER(TRIM(ResvTypeIdFK)), ResvDate);
-- The reservations' order differs by engine: the program's schema code makes it.

-- Status words offered by the reservation status search.
CREATE TABLE QN_RESVSTATUSLOOOKUP (
    ResStatusIDLK VARCHAR(20) PRIMARY KEY,
    ResStatusLKDesc VARCHAR(50)
);

-- Rooms allocated to a reservation: one row per room, with the rates
-- charged, the persons and the occupant.
CREATE TABLE QN_ROOMALLOC (
    AllocResvNo VARCHAR(9) NOT NULL,
    AllocRoomNo VARCHAR(6) NOT NULL,
    AllocRateIdFK VARCHAR(10),
    AllocRateAdult NUMERIC(19,4),
    AllocRateChild NUMERIC(19,4),
    AllocGuestName VARCHAR(100),
    AllocNoAdults INTEGER,
    AllocNoChild INTEGER,
    AllocRateAdultOrigin NUMERIC(19,4),
    AllocRateChildOrigin NUMERIC(19,4),
    AllocDateTime TIMESTAMP,
    AllocShiftPeriod TIMESTAMP,
    AllocShiftClerk VARCHAR(5),
    AllocShiftClerkName VARCHAR(50),
    AllocShiftPeriodStr VARCHAR(5),
    AllocGender VARCHAR(1),
    AllocRateInd VARCHAR(4)
);
CREATE INDEX ix_qn_roomalloc_allocresvno ON QN_ROOMALLOC (AllocResvNo, AllocRoomNo);
CREATE INDEX ix_qn_roomalloc_allocroomno ON QN_ROOMALLOC (AllocRoomNo);
CREATE INDEX ix_qn_roomalloc_allocrateidfk ON QN_ROOMALLOC (AllocRateIdFK);
-- Keys and statuses compared ignoring letter case and blanks (status filters, in-use checks)
CREATE INDEX ix_qn_roomalloc_upper_allocroomno ON QN_ROOMALLOC (UPPER(TRIM(AllocRoomNo)));
CREATE INDEX ix_qn_roomalloc_upper_allocrateidfk ON QN_ROOMALLOC (UPPER(TRIM(AllocRateIdFK)));
CREATE INDEX ix_qn_roomalloc_upper_allocshiftclerk ON QN_ROOMALLOC (UPPER(TRIM(AllocShiftClerk)));

-- Guest profiles.
CREATE TABLE qn_GUESTS (
    GuestNo VARCHAR(9) PRIMARY KEY,
    GuestFirstName VARCHAR(30),
    GuestSurname VARCHAR(30),
    GuestOccup VARCHAR(20),
    GuestCo VARCHAR(30),
    GuestAdd1 VARCHAR(30),
    GuestAdd2 VARCHAR(30),
    GuestCity VARCHAR(30),
    GuestState VARCHAR(25),
    GuestCountry VARCHAR(30),
    GuestPostCode VARCHAR(20),
    GuestTitleID VARCHAR(40),
    GuestNatID VARCHAR(40),
    GuestTypeID VARCHAR(40),
    GuestPassNr VARCHAR(30),
    GuestCarReg VARCHAR(15),
    GuestTel VARCHAR(20),
    GuestFax VARCHAR(20),
    GuestMobFon VARCHAR(20),
    GuestEMail VARCHAR(40),
    GuestPref VARCHAR(40),
    GuestSince TIMESTAMP,
    GuestRating VARCHAR(20),
    GuestSex VARCHAR(1),
    GuestIDNr VARCHAR(30),
    GuestDate TIMESTAMP,
    GuestNotes VARCHAR(499),
    GuestAlertFlag VARCHAR(1),
    GuestAlertReason VARCHAR(50),
    GuestAccNo VARCHAR(50),
    GuestTaxNo VARCHAR(30)
);
CREATE INDEX ix_qn_guests_guestsurname ON qn_GUESTS (GuestSurname);
-- the quick search's recent guests and the guests' date range
CREATE INDEX ix_qn_guests_guestsince ON qn_GUESTS (GuestSince);
-- Keys and statuses compared ignoring letter case and blanks (status filters, in-use checks)
CREATE INDEX ix_qn_guests_upper_guestnatid ON qn_GUESTS (UPPER(TRIM(GuestNatID)));
CREATE INDEX ix_qn_guests_upper_guesttitleid ON qn_GUESTS (UPPER(TRIM(GuestTitleID)));
CREATE INDEX ix_qn_guests_upper_guesttypeid ON qn_GUESTS (UPPER(TRIM(GuestTypeID)));
-- the lists' order, newest number first (whatever the letter case of numbers from older data), and
-- the number that breaks its ties
CREATE INDEX ix_qn_guests_order_guestno ON qn_GUESTS (UPPER(GuestNo), GuestNo);
-- the guests of one type in the lists' order: the first block read from the index, with no sort of
-- every guest of the type
CREATE INDEX ix_qn_guests_upper_guesttypeid_order ON qn_GUESTS (UPPER(TRIM(GuestTypeID)), UPPER(GuestNo), GuestNo);

-- Quotation headers: the prospective guest, validity, status and an
-- optional foreign currency.
CREATE TABLE QN_QUOTES (
    QuoteId VARCHAR(9) PRIMARY KEY,
    QuoteReference VARCHAR(20),
    QuoteDate TIMESTAMP,
    QuoteName VARCHAR(30),
    QuoteSurname VARCHAR(30),
    QuoteAdd1 VARCHAR(30),
    QuoteAdd2 VARCHAR(30),
    QuotePostCode VARCHAR(20),
    QuoteCity VARCHAR(30),
    QuoteCounty VARCHAR(25),
    QuoteCountry VARCHAR(30),
    QuoteTelNo VARCHAR(20),
    QuoteMobileNo VARCHAR(20),
    QuoteFaxNo VARCHAR(20),
    QuoteSms VARCHAR(30),
    QuoteEmail VARCHAR(40),
    QuoteWebsite VARCHAR(60),
    QuoteForexIndicator VARCHAR(1),
    QuoteForexIdFK VARCHAR(40),
    QuoteForexRate DOUBLE PRECISION,
    QuoteValidity TIMESTAMP,
    QuoteStatus VARCHAR(20),
    QuoteNotes VARCHAR(500),
    QuoteDateTime TIMESTAMP
);
CREATE INDEX ix_qn_quotes_quotestatus ON QN_QUOTES (QuoteStatus);
-- the 90-day quotation list and the quotations' date range
CREATE INDEX ix_qn_quotes_quotedate ON QN_QUOTES (QuoteDate);
-- Keys and statuses compared ignoring letter case and blanks (status filters, in-use checks)
CREATE INDEX ix_qn_quotes_upper_quotestatus ON QN_QUOTES (UPPER(TRIM(QuoteStatus)));
CREATE INDEX ix_qn_quotes_upper_quoteforexidfk ON QN_QUOTES (UPPER(TRIM(QuoteForexIdFK)));
-- the lists' order, newest number first (whatever the letter case of numbers from older data), and
-- the number that breaks its ties
CREATE INDEX ix_qn_quotes_order_quoteid ON QN_QUOTES (UPPER(QuoteId), QuoteId);

-- Quotation lines: one priced room or service item each.
CREATE TABLE QN_QUOTELINES (
    QuoteLineIdGUID VARCHAR(40) PRIMARY KEY,
    QuoteIdFK VARCHAR(40),
    QuoteLineDate TIMESTAMP,
    QuoteLineDesc VARCHAR(50),
    QuoteLineProdType VARCHAR(40),
    QuoteLineProdIdFK VARCHAR(40),
    QuoteLinePrice DOUBLE PRECISION,
    QuoteLineQty INTEGER,
    QuoteLinePriceXQty DOUBLE PRECISION,
    QuoteLineTaxAmount DOUBLE PRECISION,
    QuoteLineLessTax DOUBLE PRECISION,
    QuoteLineTaxPerc DOUBLE PRECISION,
    QuoteLineTotalQuoted DOUBLE PRECISION,
    QuoteLineDateTime TIMESTAMP,
    QuoteLineRoomType VARCHAR(50),
    QuoteLineRateInd VARCHAR(4),
    QuoteLineAdultChild VARCHAR(1),
    QuoteLinePaxInd VARCHAR(40)
);
CREATE INDEX ix_qn_quotelines_quoteidfk ON QN_QUOTELINES (QuoteIdFK);

-- Status words offered by the quotation status search.
CREATE TABLE QN_QUOTESTATUS (
    QuoteStatusID VARCHAR(20) PRIMARY KEY,
    QuoteStatusDesc VARCHAR(50)
);

-- Letter and e-mail templates. RVCONF and TODO are system templates.
CREATE TABLE qn_LETTERS (
    LetID VARCHAR(10) PRIMARY KEY,
    LetSubject VARCHAR(40),
    LetSalu VARCHAR(20),
    LetText TEXT,
    LetEmailText VARCHAR(1),
    LetDateTime TIMESTAMP
);

-- Bill headers: reservation invoices, split invoices and sundry invoices.
-- The totals are stored copies of the line sums.
CREATE TABLE qn_BILLHEADER (
    BillNo VARCHAR(9) PRIMARY KEY,
    BillResvNoFK VARCHAR(40),
    BillType VARCHAR(40),
    BillGuestNoFK VARCHAR(40),
    BillDate TIMESTAMP,
    BillGuestName VARCHAR(100),
    BillAdd1 VARCHAR(100),
    BillAdd2 VARCHAR(100),
    BillTown VARCHAR(50),
    BillPostCode VARCHAR(20),
    BillCounty VARCHAR(50),
    BillCountry VARCHAR(50),
    BillStatus VARCHAR(20),
    BillCancRea VARCHAR(50),
    BillTotal NUMERIC(19,4),
    BillTaxTotal NUMERIC(19,4),
    BillValueSpent NUMERIC(19,4),
    BillPayMethodFK VARCHAR(40),
    BillPayCardTypeFK VARCHAR(40),
    -- card numbers (and their five parts on sundry bills) are stored encrypted
    BillCreditCardNo TEXT,
    BillCCV VARCHAR(4),
    BillPayCardExpDate TIMESTAMP,
    BillPayComments VARCHAR(50),
    BillPayerName VARCHAR(100),
    BillBankName VARCHAR(50),
    BillCurrIdFK VARCHAR(40),
    BillCurrRate DOUBLE PRECISION,
    BillCCNo1 TEXT,
    BillCCNo2 TEXT,
    BillCCNo3 TEXT,
    BillCCNo4 TEXT,
    BillCCNo5 TEXT,
    BillSplitFlag VARCHAR(1),
    BillCrossRef VARCHAR(9),
    BillRoomNo VARCHAR(40),
    BillDateTime TIMESTAMP,
    BillDatePaid TIMESTAMP,
    BillAcctPeriod TIMESTAMP,
    BillAcctPeriodStr VARCHAR(2),
    BillAcctPeriodYearStr VARCHAR(4),
    BillShiftUser VARCHAR(40),
    BillShiftUserName VARCHAR(50),
    BillShiftDate TIMESTAMP,
    BillShiftTime TIMESTAMP,
    BillShiftTimeStr VARCHAR(5),
    BillARAccountNo VARCHAR(50),
    BillDummy1 INTEGER,
    BillDummy0 INTEGER,
    BillDummyChar VARCHAR(10)
);
CREATE INDEX ix_qn_billheader_billresvnofk ON qn_BILLHEADER (BillResvNoFK);
CREATE INDEX ix_qn_billheader_billguestnofk ON qn_BILLHEADER (BillGuestNoFK);
-- A guest's bills of a status (the guest form's charges), likewise
CREATE INDEX ix_qn_billheader_billguestnofk_upper_billstatus ON qn_BILLHEADER (BillGuestNoFK, UPPER(TRIM(BillStatus)));
CREATE INDEX ix_qn_billheader_billstatus ON qn_BILLHEADER (BillStatus);
-- the bills' date-range searches
CREATE INDEX ix_qn_billheader_billdate ON qn_BILLHEADER (BillDate);
-- Keys and statuses compared ignoring letter case and blanks (status filters, in-use checks)
CREATE INDEX ix_qn_billheader_upper_billstatus ON qn_BILLHEADER (UPPER(TRIM(BillStatus)));
CREATE INDEX ix_qn_billheader_upper_billpaymethodfk ON qn_BILLHEADER (UPPER(TRIM(BillPayMethodFK)));
CREATE INDEX ix_qn_billheader_upper_billpaycardtypefk ON qn_BILLHEADER (UPPER(TRIM(BillPayCardTypeFK)));
CREATE INDEX ix_qn_billheader_upper_billshiftuser ON qn_BILLHEADER (UPPER(TRIM(BillShiftUser)));
CREATE INDEX ix_qn_billheader_upper_billcurridfk ON qn_BILLHEADER (UPPER(TRIM(BillCurrIdFK)));
-- the lists' order, newest number first (whatever the letter case of numbers from older data), and
-- the number that breaks its ties
CREATE INDEX ix_qn_billheader_order_billno ON qn_BILLHEADER (UPPER(BillNo), BillNo);
-- A type's bills of a status (the open sundry bills) in the lists' order, with the columns their
-- count, sums and date window read: the few bills of a type are not looked for among every bill of
-- the status, and the count reads no row of the table.
CREATE INDEX ix_qn_billheader_upper_billtype_billstatus_order ON qn_BILLHEADER (UPPER(TRIM(BillType)), UPPER(TRIM(BillStatus)), UPPER(BillNo), BillNo, BillType, BillStatus, BillDate, BillPayMethodFK, BillTotal);

-- Bill lines: charges, credits, contra lines and payment allocations.
-- Lines are never changed or deleted, a correction is a contra line.
CREATE TABLE QN_BILLLINES (
    BillLineID VARCHAR(40) PRIMARY KEY,
    BillLineBillNo VARCHAR(9),
    BillLineServTypeID VARCHAR(40),
    BillLineServDesc VARCHAR(50),
    BillLineDate TIMESTAMP,
    BillLineServPrice NUMERIC(19,4),
    BillLineQty INTEGER,
    BillLineAmount NUMERIC(19,4),
    BillLineTaxID VARCHAR(40),
    BillLIneTaxPerc DOUBLE PRECISION,
    BillLineTaxAmount NUMERIC(19,4),
    BIllLineTaxDate TIMESTAMP,
    BillLineDC VARCHAR(1),
    BillLineTotalAmount NUMERIC(19,4),
    BillLineTaxIndicator VARCHAR(1),
    BillLineDateTime TIMESTAMP,
    BillLineServCost DOUBLE PRECISION,
    BillLineShiftUser VARCHAR(40),
    BillLineShiftUserName VARCHAR(50),
    BillLineAcctPeriodStr VARCHAR(2),
    BillLineAcctPeriodYearStr VARCHAR(4),
    BillLineShiftDate TIMESTAMP,
    BillLineShiftTimeStr VARCHAR(5),
    BillLineDebtorInd VARCHAR(1),
    BillLineDummy1 INTEGER,
    BillLineDummy0 INTEGER,
    BillLineDummyChar VARCHAR(10)
);
CREATE INDEX ix_qn_billlines_billlinebillno ON QN_BILLLINES (BillLineBillNo);
CREATE INDEX ix_qn_billlines_billlineservdesc ON QN_BILLLINES (BillLineServDesc);
-- the shift reports' windows of a day or a night
CREATE INDEX ix_qn_billlines_billlineshiftdate ON QN_BILLLINES (BillLineShiftDate);
-- the accounting export's period: its lines found among every year's, not by walking the paid bills
CREATE INDEX ix_qn_billlines_acctperiodyear_acctperiod ON QN_BILLLINES (BillLineAcctPeriodYearStr, BillLineAcctPeriodStr);
-- Keys and statuses compared ignoring letter case and blanks (status filters, in-use checks)
CREATE INDEX ix_qn_billlines_upper_billlineshiftuser ON QN_BILLLINES (UPPER(TRIM(BillLineShiftUser)));
CREATE INDEX ix_qn_billlines_upper_billlinetaxid ON QN_BILLLINES (UPPER(TRIM(BillLineTaxID)));
CREATE INDEX ix_qn_billlines_upper_billlineservtypeid ON QN_BILLLINES (UPPER(TRIM(BillLineServTypeID)));

-- Status words offered by the bill status search.
CREATE TABLE QN_BILLSTATUSLOOKUP (
    BillStatusID VARCHAR(20) PRIMARY KEY,
    BillStatusDesc VARCHAR(50)
);

-- Payments taken against a reservation or a sundry bill. A payment reaches
-- a bill balance only through a payment line on that bill.
CREATE TABLE qn_PAYMENT (
    PayNo VARCHAR(10) PRIMARY KEY,
    PayDate TIMESTAMP,
    PayResvNoFK VARCHAR(40),
    PayGuestNoFK VARCHAR(40),
    PayMethodIdFK VARCHAR(40),
    PayCardTypeIdFK VARCHAR(40),
    PayAllocRef VARCHAR(40),
    PayAmount NUMERIC(19,4),
    -- stored encrypted
    PayCreditCardNo TEXT,
    PayCCVNo VARCHAR(4),
    PayCheckNo VARCHAR(20),
    PayPayerName VARCHAR(100),
    PayComments VARCHAR(30),
    PayCardExpDate TIMESTAMP,
    PayStatus VARCHAR(20),
    PayBankName VARCHAR(30),
    PaySunBillNoFK VARCHAR(40),
    PayBillNoFK VARCHAR(40),
    PayDateTime TIMESTAMP,
    PayShiftUser VARCHAR(5),
    PayShiftUserName VARCHAR(50),
    PayDummy1 INTEGER,
    PayDummy0 INTEGER,
    PayDummyChar VARCHAR(10),
    PayShiftDate TIMESTAMP,
    PayShiftTimeStr VARCHAR(5),
    PayAcctPeriodStr VARCHAR(2),
    PayAcctPeriodYearStr VARCHAR(4),
    PayDepInd VARCHAR(1)
);
CREATE INDEX ix_qn_payment_payresvnofk ON qn_PAYMENT (PayResvNoFK);
CREATE INDEX ix_qn_payment_paysunbillnofk ON qn_PAYMENT (PaySunBillNoFK);
CREATE INDEX ix_qn_payment_paybillnofk ON qn_PAYMENT (PayBillNoFK);
CREATE INDEX ix_qn_payment_paystatus ON qn_PAYMENT (PayStatus);
CREATE INDEX ix_qn_payment_payshiftdate ON qn_PAYMENT (PayShiftDate);
-- today's sundry payments and the payments' date-range searches
CREATE INDEX ix_qn_payment_paydate ON qn_PAYMENT (PayDate);
-- Keys and statuses compared ignoring letter case and blanks (status filters, in-use checks)
CREATE INDEX ix_qn_payment_upper_paystatus ON qn_PAYMENT (UPPER(TRIM(PayStatus)));
CREATE INDEX ix_qn_payment_upper_paymethodidfk ON qn_PAYMENT (UPPER(TRIM(PayMethodIdFK)));
CREATE INDEX ix_qn_payment_upper_paycardtypeidfk ON qn_PAYMENT (UPPER(TRIM(PayCardTypeIdFK)));
CREATE INDEX ix_qn_payment_upper_payshiftuser ON qn_PAYMENT (UPPER(TRIM(PayShiftUser)));
-- A filter with its date window: the day's or the range's rows alone, not every payment of a status,
-- method or allocation. Without statistics SQLite takes the index that matches the most terms.
CREATE INDEX ix_qn_payment_upper_paystatus_paydate ON qn_PAYMENT (UPPER(TRIM(PayStatus)), PayDate);
CREATE INDEX ix_qn_payment_upper_paymethodidfk_paydate ON qn_PAYMENT (UPPER(TRIM(PayMethodIdFK)), PayDate);
CREATE INDEX ix_qn_payment_upper_payallocref_paydate ON qn_PAYMENT (UPPER(TRIM(PayAllocRef)), PayDate);
CREATE INDEX ix_qn_payment_upper_payallocref_paystatus_paydate ON qn_PAYMENT (UPPER(TRIM(PayAllocRef)), UPPER(TRIM(PayStatus)), PayDate);
-- The lists' order of the payments differs by engine: the program's schema code makes it.

-- Status words offered by the payment status searches.
CREATE TABLE QN_PAYSTATUSLOOKUP (
    PayStatusID VARCHAR(20) PRIMARY KEY,
    PayStatusDesc VARCHAR(50)
);

-- Diary appointments, private to the login that owns them.
CREATE TABLE TL_DIARY (
    DiaryId VARCHAR(40) PRIMARY KEY,
    DiaryStartTime TIMESTAMP,
    DiaryEndTime TIMESTAMP,
    DiarySubject VARCHAR(50),
    DiaryLocation VARCHAR(50),
    DiaryNotes TEXT,
    DiaryRecurr TEXT,
    DiaryMaxTime TIMESTAMP,
    DiaryMinTime TIMESTAMP,
    DiaryUserId VARCHAR(50),
    DiaryCoIDFK VARCHAR(40)
);
CREATE INDEX ix_tl_diary_diaryuserid ON TL_DIARY (DiaryUserId);

-- Diary scratch pad: one per company reference, login and calendar type.
CREATE TABLE TL_BLACKBOARD (
    BlackBoardCoID VARCHAR(40) NOT NULL,
    BlackBoardCalType VARCHAR(40) NOT NULL,
    BlackBoardUser VARCHAR(50) NOT NULL,
    BlackBoardNotes TEXT,
    BlackBoardDateTime TIMESTAMP,
    PRIMARY KEY (BlackBoardCoID, BlackBoardUser, BlackBoardCalType)
);

-- added by the 1.4 update:
-- (no further columns of these tables)
