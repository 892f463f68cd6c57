#pragma once

// The code-list procedures of the data module. Each takes its inputs from the shared globals, the
// globals of its set-up dialog's unit and, for an update, the dialog's edit; it reports in the
// status line and its own error dialog. Updates, deletes and in-use checks locate the key from the
// selected description first; a description that is not in the list refuses the write.

// Reservation sources (qn_ResSource)
void InsertResSource();
void CheckResSourceExists();
void LocateResSourceId();
void UpdateResSource();
void FetchResSource();
void CheckResSourceInUse();
void DeleteResSource();

// Reservation types (qn_ResType)
void InsertResType();
void UpdateResType();
void FetchResType();
void CheckResTypeExists();
void CheckResTypeInUse();
void DeleteResType();
void LocateResTypeId();

// Seasons (QN_RESSEASON)
void InsertResSeason();
void UpdateResSeason();
void FetchResSeason();
void CheckResSeasonExists();
void CheckResSeasonInUse();
void DeleteResSeason();
void LocateResSeasonId();

// Room types (QN_ROOMTYPE)
void InsertRoomType();
void UpdateRoomType();
void CheckRoomTypeExists();
void CheckRoomTypeInUse();
void DeleteRoomType();
void LocateRoomTypeId();

// Guest types (qn_GuestType)
void InsertGuestType();
void UpdateGuestType();
void FetchGuestType();
void CheckGuestTypeExists();
void CheckGuestTypeInUse();
void DeleteGuestType();
void LocateGuestTypeId();

// Guest titles (qn_GuestTitle)
void InsertGuestTitle();
void UpdateGuestTitle();
void FetchGuestTitle();
void CheckGuestTitleExists();
void CheckGuestTitleInUse();
void DeleteGuestTitle();
void LocateGuestTitleId();

// Nationalities (qn_GuestNation)
void InsertGuestNation();
void UpdateGuestNation();
void FetchGuestNation();
void CheckGuestNationExists();
void CheckGuestNationInUse();
void DeleteGuestNation();
void LocateGuestNationId();

// Payment methods (qn_PAYMETHOD)
void InsertPayMethod();
void UpdatePayMethod();
void UpdatePayMethodAccNo();
void FetchPayMethodDesc();
void CheckPayMethodExists();
void CheckPayMethodInUse();
void DeletePayMethod();
void LocatePayMethodId();

// Card types (qn_CreditCard)
void InsertCardType();
void UpdateCardType();
void FetchCardTypeDesc();
void CheckCardTypeExists();
void CheckCardTypeInUse();
void DeleteCardType();
void LocateCardTypeId();

// Service groups (QN_SERVICEGROUP)
void InsertServiceGroup();
void UpdateServiceGroup();
void CheckServiceGroupExists();
void CheckServiceGroupInUse();
void DeleteServiceGroup();
void LocateServiceGroupId();
