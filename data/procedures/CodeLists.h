#pragma once
#include <QString>

// The code-list procedures of the data module. Each takes its inputs from the shared globals below
// and, for an update, from the dialog's edit, read by the form's and control's names (FormLookup.h);
// it reports in the status line and its own error dialog. Updates, deletes and in-use checks locate
// the key from the selected description first; a description that is not in the list refuses the write.
//
// State shared by each list, its dialog and these procedures, per table: the mode ("CREATE" or
// "UPDATE", set by the list before it shows the dialog), the description picked in the list
// (...SelDesc; for guest types, titles and nationalities the Selected...Desc of GlobalText.h), the
// key the locate procedure found for it (...SelId) and the typed description, trimmed (...NewDesc).

// Reservation sources (qn_ResSource)
extern QString ResSourceMode, ResSourceSelDesc, ResSourceSelId, ResSourceNewDesc;
void InsertResSource();
void CheckResSourceExists();
void LocateResSourceId();
void UpdateResSource();
bool FetchResSource();
void CheckResSourceInUse();
void DeleteResSource();

// Reservation types (qn_ResType)
extern QString ResTypeMode, ResTypeSelDesc, ResTypeSelId, ResTypeNewDesc;
void InsertResType();
void UpdateResType();
bool FetchResType();
void CheckResTypeExists();
void CheckResTypeInUse();
void DeleteResType();
void LocateResTypeId();

// Seasons (QN_RESSEASON)
extern QString ResSeasonMode, ResSeasonSelDesc, ResSeasonSelId, ResSeasonNewDesc;
void InsertResSeason();
void UpdateResSeason();
bool FetchResSeason();
void CheckResSeasonExists();
void CheckResSeasonInUse();
void DeleteResSeason();
void LocateResSeasonId();

// Room types (QN_ROOMTYPE)
extern QString RoomTypeMode, RoomTypeSelDesc, RoomTypeSelId, RoomTypeNewDesc;
void InsertRoomType();
void UpdateRoomType();
void CheckRoomTypeExists();
void CheckRoomTypeInUse();
void DeleteRoomType();
void LocateRoomTypeId();

// Guest types (qn_GuestType)
extern QString GuestTypeMode, GuestTypeSelId, GuestTypeNewDesc;
void InsertGuestType();
void UpdateGuestType();
bool FetchGuestType();
void CheckGuestTypeExists();
void CheckGuestTypeInUse();
void DeleteGuestType();
void LocateGuestTypeId();

// Guest titles (qn_GuestTitle)
extern QString GuestTitleMode, GuestTitleSelId, GuestTitleNewDesc;
void InsertGuestTitle();
void UpdateGuestTitle();
bool FetchGuestTitle();
void CheckGuestTitleExists();
void CheckGuestTitleInUse();
void DeleteGuestTitle();
void LocateGuestTitleId();

// Nationalities (qn_GuestNation)
extern QString GuestNationMode, GuestNationSelId, GuestNationNewDesc;
void InsertGuestNation();
void UpdateGuestNation();
bool FetchGuestNation();
void CheckGuestNationExists();
void CheckGuestNationInUse();
void DeleteGuestNation();
void LocateGuestNationId();

// Payment methods (qn_PAYMETHOD)
extern QString PayMethodMode, PayMethodSelDesc, PayMethodSelId, PayMethodNewDesc;
extern QString PayMethodNewAccNo; // the typed account number
void InsertPayMethod();
void UpdatePayMethod();
void UpdatePayMethodAccNo();
bool FetchPayMethodDesc();
void CheckPayMethodExists();
void CheckPayMethodInUse();
void DeletePayMethod();
void LocatePayMethodId();

// Card types (qn_CreditCard)
extern QString CardTypeMode, CardTypeSelDesc, CardTypeSelId, CardTypeNewDesc;
void InsertCardType();
void UpdateCardType();
bool FetchCardTypeDesc();
void CheckCardTypeExists();
void CheckCardTypeInUse();
void DeleteCardType();
void LocateCardTypeId();

// Service groups (QN_SERVICEGROUP)
// The group code stands for the description: ServiceGroupSelId is the code picked, ServiceGroupSelGuid
// its key, ServiceGroupNewId the typed code.
extern QString ServiceGroupMode, ServiceGroupSelId, ServiceGroupSelGuid, ServiceGroupNewId;
void InsertServiceGroup();
void UpdateServiceGroup();
void CheckServiceGroupExists();
void CheckServiceGroupInUse();
void DeleteServiceGroup();
void LocateServiceGroupId();
