-- Contents of a new version 1.3 database that the program expects to find on its first run:
-- the parameter row, the organisation row and the security group of the administrators.

-- The single parameter row: no booking provider, prices without tax, standard letterhead,
-- black print colours except a light grey box shading.
INSERT INTO QN_PARAMS (
    Params, ParamTaxIn, ParamDateTime, ParamLauncherPath, ParmFree, ParmImageLogoName,
    ParmLetheadInd, ParamExcelPath,
    ParmDefResvType, ParmDefResvSource, ParmDefResvSeason, ParmDefResvServiceId,
    ParmDefGuestNation, ParmDefGuestType, ParmDefGuestSalu, ParmDefRoomRateId,
    ParmDefTaxId, ParmDefTaxPerc,
    ParamColorOrgName, ParamColorBoxLine, ParamColorBoxShade, ParamColorBoxText,
    ParamColorRoomName, ParamColorRoomDesc
) VALUES (
    'Params', 'N', NULL, '', 'None', '',
    'S', '',
    '', '', '', '',
    '', '', '', '',
    '', 0,
    0, 0, 15658734, 0,
    0, 0
);

-- The single organisation row, filled in later through the organisation form.
INSERT INTO QN_COMPANY (
    CompID, CompName, CompOwnerTitle, CompOwnerName, CompRegNumber, CompTaxNumber,
    CompAdd1, CompAdd2, CompCity, CompCounty, CompPostCode, CompCountry,
    CompPBNo, CompPBCity, CompPBState, CompPBPostCode, CompPBCountry,
    CompPhone, CompFax, CompMobile, CompEMail, CompWebsite, CompGps, CompLetterHead,
    CompBankName, CompBankAcc, CompBankBlz, CompSwiftCode, CompBankAccHolder, CompDateTime
) VALUES (
    1, '', '', '', '', '',
    '', '', '', '', '', '',
    '', '', '', '', '',
    '', '', '', '', '', '', 'N',
    '', '', '', '', '', NULL
);

-- Membership of this group makes a login user an administrator.
INSERT INTO QN_SECURITY_GROUPS (GroupName, Description)
VALUES ('Administrators', 'Full access to every function, security included');

-- The default policy of a new database: the Configure menu (with the navigator entries and toolbar
-- buttons that follow its items), Set Security and the security settings are closed to users
-- outside "Administrators", who hold every permission; nobody is granted these two. Front-desk
-- forms carry no rule and are open to every logged-in user.
INSERT INTO QN_SECURITY_PERMISSIONS (FormName, Permission, Action, Items)
VALUES ('frmMainForm', 'Configure Tolvane', 'Disable',
        'mnuAdvSetupReservations, mnuAdvSetupRooms, mnuAdvSetupGuestProperties, mnuAdvSetupPayments, mnuAdvSetupCurrency, mnuAdvSetupOrg, mnuAdvSetupTaxRates, mnuAdvSetupServices, mnuAdvSetupAgencies, mnuAdvNumberSequences, mnuAdvParms, mnuAdvLetters, mnuAdvSetupUsers');
INSERT INTO QN_SECURITY_PERMISSIONS (FormName, Permission, Action, Items)
VALUES ('frmMainForm', 'Security Manager', 'Disable', 'mnuAdvSetSecurity');
INSERT INTO QN_SECURITY_PERMISSIONS (FormName, Permission, Action, Items)
VALUES ('frmTLSecurityManager', 'Security Manager', 'Disable', 'btnUserMan, trvSecMainApp, trvSecConfig');
