#pragma once

// The parameter row's fetch; the readers over it are in QuendleProclib.

// The single parameter row into ParamQuery (the caller opens it).
bool FetchParams();
