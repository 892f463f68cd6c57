-- Version 1.3 base schema: reference data, parameters, organisation, security and the update log.
-- Keys are braced GUID texts (38 characters) or codes typed by the user. References between tables
-- are kept by the in-use checks of the program, not by the database.

-- Reservation sources: where a booking came from.
CREATE TABLE qn_ResSource (
    ResSourceID VARCHAR(40) PRIMARY KEY,
    ResSourceDesc VARCHAR(25),
    ResSourceDate TIMESTAMP
);

-- Reservation types: what kind of booking it is.
CREATE TABLE qn_ResType (
    ResTypeID VARCHAR(40) PRIMARY KEY,
    ResTypeDesc VARCHAR(25),
    ResTypeDate TIMESTAMP
);

-- Seasons, carried by reservations and room rates.
CREATE TABLE QN_RESSEASON (
    ResSeasonID VARCHAR(40) PRIMARY KEY,
    ResSeasonDesc VARCHAR(25),
    ResSeasonDate TIMESTAMP
);

-- Room types.
CREATE TABLE QN_ROOMTYPE (
    RoomTypeID VARCHAR(40) PRIMARY KEY,
    RoomTypeDesc VARCHAR(25),
    RoomTypeDate TIMESTAMP
);

-- The rooms of the property, keyed by the room number typed by the user.
CREATE TABLE QN_ROOMS (
    RoomNo VARCHAR(6) PRIMARY KEY,
    RoomTypeIDFK VARCHAR(40),
    RoomDesc VARCHAR(65),
    RoomSleeps SMALLINT,
    RoomTelExt VARCHAR(6),
    RoomName VARCHAR(25),
    RoomLongText VARCHAR(599),
    RoomImage1 VARCHAR(29),
    RoomImage2 VARCHAR(29),
    RoomPrintBroch VARCHAR(1),
    RoomActive SMALLINT,
    RoomDateTime TIMESTAMP
);
CREATE INDEX ix_qn_rooms_roomtypeidfk ON QN_ROOMS (RoomTypeIDFK);

-- Room rates: rack and standing-order prices per adult and child per night.
CREATE TABLE QN_ROOMRATE (
    RateID VARCHAR(10) PRIMARY KEY,
    RateDesc VARCHAR(30),
    RateAdult NUMERIC(19,4),
    RateChild NUMERIC(19,4),
    RateStoAdult NUMERIC(19,4),
    RateStoChild NUMERIC(19,4),
    RateZero VARCHAR(1),
    RateActive SMALLINT,
    RateFromDate TIMESTAMP,
    RateToDate TIMESTAMP,
    RateSeasonIdFK VARCHAR(40),
    RateNotes VARCHAR(199),
    RateDateTime TIMESTAMP
);
CREATE INDEX ix_qn_roomrate_rateseasonidfk ON QN_ROOMRATE (RateSeasonIdFK);

-- Service groups. Only groups of kind Service list their services.
CREATE TABLE QN_SERVICEGROUP (
    ServiceGUID VARCHAR(40) PRIMARY KEY,
    ServiceID VARCHAR(15),
    ServiceInd VARCHAR(20),
    ServiceIDDateTime TIMESTAMP
);

-- Chargeable services: the price list.
CREATE TABLE QN_SERVICE (
    ServGUID VARCHAR(40) PRIMARY KEY,
    ServIDFK VARCHAR(40),
    ServTaxIDFK VARCHAR(12),
    ServDesc VARCHAR(35),
    ServPrice NUMERIC(19,4),
    ServCost NUMERIC(19,4),
    ServProfitPerc DOUBLE PRECISION,
    ServDC VARCHAR(1),
    ServActive VARCHAR(1),
    ServAccNo VARCHAR(20),
    ServComments TEXT,
    ServDateTime TIMESTAMP
);
CREATE INDEX ix_qn_service_servidfk ON QN_SERVICE (ServIDFK);
CREATE INDEX ix_qn_service_servtaxidfk ON QN_SERVICE (ServTaxIDFK);

-- Payment methods with their external account numbers.
CREATE TABLE qn_PAYMETHOD (
    PayMethodID VARCHAR(40) PRIMARY KEY,
    PayMethodDesc VARCHAR(20),
    PayMethodAccNo VARCHAR(20),
    PayMethodDate TIMESTAMP
);

-- Credit card types.
CREATE TABLE qn_CreditCard (
    CardTypeID VARCHAR(40) PRIMARY KEY,
    CardTypeDesc VARCHAR(20),
    CardTypeDate TIMESTAMP
);

-- Guest types.
CREATE TABLE qn_GuestType (
    GuestTypeID VARCHAR(40) PRIMARY KEY,
    GuestTypeDesc VARCHAR(15),
    GuestTypeDate TIMESTAMP
);

-- Guest salutations.
CREATE TABLE qn_GuestTitle (
    GuestTitleID VARCHAR(40) PRIMARY KEY,
    GuestTitleDesc VARCHAR(20),
    GuestTitleDate TIMESTAMP
);

-- Guest nationalities.
CREATE TABLE qn_GuestNation (
    GuestNatID VARCHAR(40) PRIMARY KEY,
    GuestNatDesc VARCHAR(25),
    GuestNatDate TIMESTAMP
);

-- VAT/tax rates. The percentage splits a line into net amount and tax.
CREATE TABLE QN_TAXTABLE (
    TaxKeyID VARCHAR(12) PRIMARY KEY,
    TaxDesc VARCHAR(30),
    TaxPerc DOUBLE PRECISION,
    TaxExtCode VARCHAR(5),
    TaxDateTime TIMESTAMP
);

-- Travel agents and their commission.
CREATE TABLE QN_TRAVAG (
    TaGUID VARCHAR(40) PRIMARY KEY,
    TaId VARCHAR(10),
    TaName VARCHAR(30),
    TaContact VARCHAR(30),
    TaAdd1 VARCHAR(30),
    TaAdd2 VARCHAR(30),
    TaCity VARCHAR(30),
    TaPostCode VARCHAR(20),
    TaCounty VARCHAR(30),
    TaCountry VARCHAR(30),
    TaTel VARCHAR(20),
    TaMobFon VARCHAR(20),
    TaEMail VARCHAR(40),
    TaFax VARCHAR(20),
    TaCommPerc DOUBLE PRECISION,
    TaRemarks VARCHAR(50),
    TaVatNo VARCHAR(30),
    TaBankAcct VARCHAR(20),
    TaBankClearNo VARCHAR(25),
    TaBankName VARCHAR(30),
    TaDateTime TIMESTAMP
);
CREATE INDEX ix_qn_travag_taid ON QN_TRAVAG (TaId);

-- System parameters: a single row whose key holds the text Params.
CREATE TABLE QN_PARAMS (
    Params VARCHAR(40) PRIMARY KEY,
    ParamTaxIn VARCHAR(1),
    ParamDateTime TIMESTAMP,
    ParamLauncherPath VARCHAR(250),
    ParmFree VARCHAR(50),
    ParmImageLogoName VARCHAR(50),
    ParmLetheadInd VARCHAR(1),
    ParamExcelPath VARCHAR(250),
    ParmDefResvType VARCHAR(40),
    ParmDefResvSource VARCHAR(40),
    ParmDefResvSeason VARCHAR(40),
    ParmDefResvServiceId VARCHAR(40),
    ParmDefGuestNation VARCHAR(40),
    ParmDefGuestType VARCHAR(40),
    ParmDefGuestSalu VARCHAR(40),
    ParmDefRoomRateId VARCHAR(10),
    ParmDefTaxId VARCHAR(12),
    ParmDefTaxPerc DOUBLE PRECISION,
    ParamColorOrgName DOUBLE PRECISION,
    ParamColorBoxLine DOUBLE PRECISION,
    ParamColorBoxShade DOUBLE PRECISION,
    ParamColorBoxText DOUBLE PRECISION,
    ParamColorRoomName DOUBLE PRECISION,
    ParamColorRoomDesc DOUBLE PRECISION
);

-- The organisation: a single row, printed on every document heading.
CREATE TABLE QN_COMPANY (
    CompID INTEGER,
    CompName VARCHAR(40),
    CompOwnerTitle VARCHAR(20),
    CompOwnerName VARCHAR(40),
    CompRegNumber VARCHAR(40),
    CompTaxNumber VARCHAR(40),
    CompAdd1 VARCHAR(30),
    CompAdd2 VARCHAR(30),
    CompCity VARCHAR(30),
    CompCounty VARCHAR(30),
    CompPostCode VARCHAR(20),
    CompCountry VARCHAR(30),
    CompPBNo VARCHAR(20),
    CompPBCity VARCHAR(30),
    CompPBState VARCHAR(30),
    CompPBPostCode VARCHAR(30),
    CompPBCountry VARCHAR(30),
    CompPhone VARCHAR(25),
    CompFax VARCHAR(30),
    CompMobile VARCHAR(30),
    CompEMail VARCHAR(40),
    CompWebsite VARCHAR(40),
    CompGps VARCHAR(50),
    CompLetterHead VARCHAR(1),
    CompBankName VARCHAR(30),
    CompBankAcc VARCHAR(30),
    CompBankBlz VARCHAR(30),
    CompSwiftCode VARCHAR(30),
    CompBankAccHolder VARCHAR(30),
    CompDateTime TIMESTAMP
);

-- Foreign currencies and their exchange rates.
CREATE TABLE QN_FOREX (
    ForexId VARCHAR(40) PRIMARY KEY,
    ForexName VARCHAR(25),
    ForexSign VARCHAR(10),
    ForexRate DOUBLE PRECISION,
    ForexPos VARCHAR(3),
    ForexDateTime TIMESTAMP
);

-- Shift users: the desk clerks whose id is stamped on postings and audit rows.
CREATE TABLE QN_SHIFTUSER (
    ShiftUserId VARCHAR(5) PRIMARY KEY,
    ShiftUserName VARCHAR(30),
    ShiftUserDateTime TIMESTAMP
);

-- Login users. The password column holds a salted hash string, never the password.
CREATE TABLE QN_SECURITY_USER (
    LoginName VARCHAR(50),
    FullName VARCHAR(50),
    Pasword VARCHAR(255),
    AccessCount INTEGER,
    CreatedDate TIMESTAMP,
    CreatedTime TIMESTAMP,
    Enabled SMALLINT,
    LastAccess TIMESTAMP,
    LastAccTime TIMESTAMP
);
CREATE INDEX ix_qn_security_user_loginname ON QN_SECURITY_USER (LoginName);

-- Permissions granted to a single user.
CREATE TABLE QN_SECURITY_USERACCESS (
    UserName VARCHAR(50),
    Permission VARCHAR(100)
);
CREATE INDEX ix_qn_security_useraccess_username ON QN_SECURITY_USERACCESS (UserName);

-- Security groups.
CREATE TABLE QN_SECURITY_GROUPS (
    GroupName VARCHAR(50),
    Description VARCHAR(100)
);
CREATE INDEX ix_qn_security_groups_groupname ON QN_SECURITY_GROUPS (GroupName);

-- Permissions granted to a group.
CREATE TABLE QN_SECURITY_GROUPACCESS (
    GroupName VARCHAR(50),
    Permission VARCHAR(100)
);
CREATE INDEX ix_qn_security_groupaccess_groupname ON QN_SECURITY_GROUPACCESS (GroupName);

-- Which users belong to which groups.
CREATE TABLE QN_SECURITY_GROUPMEMBERS (
    GroupName VARCHAR(50),
    UserName VARCHAR(50)
);
CREATE INDEX ix_qn_security_groupmembers_groupname ON QN_SECURITY_GROUPMEMBERS (GroupName);
CREATE INDEX ix_qn_security_groupmembers_username ON QN_SECURITY_GROUPMEMBERS (UserName);

-- Form policies: which controls of a form a permission covers and what it does to them.
CREATE TABLE QN_SECURITY_PERMISSIONS (
    FormName VARCHAR(50),
    Permission VARCHAR(100),
    Action VARCHAR(50),
    Items TEXT
);
CREATE INDEX ix_qn_security_permissions_formname ON QN_SECURITY_PERMISSIONS (FormName);

-- The card-data key every desk of this database must hold, as its check value only (the key stays
-- in the desks' key files): one row, written when the database is set up.
CREATE TABLE TL_CARDKEY (
    CardKeyId INTEGER PRIMARY KEY,
    CardKeyCheck VARCHAR(64),
    CardKeyDateTime TIMESTAMP
);

-- Emergency contacts of the front desk.
CREATE TABLE qn_Emergency (
    EmGUID VARCHAR(40) PRIMARY KEY,
    EmName VARCHAR(50),
    EmAddress VARCHAR(50),
    EmTelNo VARCHAR(20),
    EmComments VARCHAR(50),
    EmDate TIMESTAMP
);

-- Update log: one row per database update applied (despite its name it holds no currencies).
CREATE TABLE QN_CURRENCY (
    CurrTypeID VARCHAR(40) PRIMARY KEY,
    CurrDateTime TIMESTAMP
);

-- added by the 1.4 update:
-- none
