#pragma once
#include <QString>

// The procedures of the remaining reference data: travel agents, shift users, emergency contacts,
// the organisation row, the parameter row and the letter templates, with the gallery INI file.
// Like every procedure of the data module they take no arguments: they read the shared globals,
// the buffers below (filled by their set-up forms) and, where named, the forms' controls by name.

// --- Buffers the set-up forms fill before a call ---

// Travel agent dialog (every text trimmed, the commission a number).
extern QString TaRecId;
extern QString TaRecName;
extern QString TaRecContact;
extern QString TaRecAdd1;
extern QString TaRecAdd2;
extern QString TaRecCity;
extern QString TaRecCounty;
extern QString TaRecCountry;
extern QString TaRecPostCode;
extern QString TaRecTel;
extern QString TaRecFax;
extern QString TaRecMobFon;
extern QString TaRecEMail;
extern QString TaRecRemarks;
extern double TaRecCommPerc;
extern QString TaRecVatNo;
extern QString TaRecBankAcct;
extern QString TaRecBankClearNo;
extern QString TaRecBankName;

// The organisation form's bank tab, trimmed.
extern QString OrgBankName;
extern QString OrgBankAcc;
extern QString OrgBankBlz;
extern QString OrgSwiftCode;
extern QString OrgBankAccHolder;

// Set by every write of this unit: true when it committed and, for an update or delete, changed
// a row. A form keeps what was typed (and stays open) when its save did not succeed.
extern bool ReferenceWriteOk;

// --- Travel agents (QN_TRAVAG) ---
void InsertTravAgent();
void UpdateTravAgent();
// Both read into TravAgQuery (the caller reads and closes it); false after the error dialog.
bool FetchTravAgentByGuid(); // SelectedTaGuid, with the VAT and bank columns
bool FetchTravAgentById();   // TaRecId, ignoring letter case and surrounding blanks
void CheckTravAgentInUse();  // TravAgentInUse: a reservation names SelectedTaGuid
void DeleteTravAgent();

// --- Shift users (QN_SHIFTUSER) ---
void InsertShiftUser();
void UpdateShiftUser();
bool FetchShiftUser();       // SetupShiftUserId into QNQuery; the caller opens it
void CheckShiftUserExists(); // ShiftUserExists
void CheckShiftUserInUse();  // ShiftUserInUse: any posting or audit row names the user
void DeleteShiftUser();
// The shift-user list of frmUsers.grdUser.
void LoadShiftUserGrid();

// --- Emergency contacts (qn_Emergency): the four edits of frmEmergencyDesk, key EmContactGuid ---
void InsertEmergencyContact();
void UpdateEmergencyContact();
void DeleteEmergencyContact();

// --- Organisation (QN_COMPANY): the edits of frmSetupOrg and the bank buffer ---
void UpdateCompany();

// --- Parameters (QN_PARAMS): each update writes only its own columns ---
void UpdateParams();
void UpdateFreePosParam();
void UpdatePrintColours();
void UpdateBookingDefaults();

// --- Letter templates (qn_LETTERS): LetterId and the letter buffers ---
void InsertLetter();
void UpdateLetter();
bool FetchLetter(); // into LettersQuery; the caller opens it
void DeleteLetter();
// The template lists of frmLetters.grdConfLetters, frmGuestLetter.grdGuestLetters and
// frmResConfirmEmail.grdEmailText (e-mail texts only).
void LoadLetterListGrid();
void LoadGuestLetterGrid();
void LoadEmailTextGrid();
// The reserved templates: the confirmation letter and the to-do text.
bool IsSystemLetterId(const QString& id);

// --- Gallery folder: TolvaneGallery.ini, section "QUENDLES GALLERY", key "QNGALLERYHOME" ---
// GalleryPath := the stored folder, unchanged, or "Path not found. Please define it"; also shown
// in frmParms.edtImageGalleryPath when that form exists. Never fails.
void LoadPictureGalleryPath();
// Writes frmParms.edtImageGalleryPath to the file, creating it when needed.
void SaveGalleryPath();
// The file beside the program, or in the user's configuration folder where the program's folder
// cannot be written. Empty folders mean the real ones (tests point them elsewhere).
QString GalleryIniFile();
void SetGalleryIniFolders(const QString& programFolder, const QString& userFolder);
