#pragma once

// Readers that copy one row into the shared globals.

// The single parameter row into ParamQuery (the caller opens it).
void FetchParams();
// Booking provider and point-of-sale switch; status panel 1 shows the provider.
void ReadBookingProviderParams();
