#pragma once
#include <QString>

class TCustomADODataSet;

// The parameter row's fetch and what every one-record reader does with the row it fetched; the
// readers themselves are in QuendleProclib and DocumentFields.

// The single parameter row into ParamQuery (the caller opens it).
bool FetchParams();

// Whether a one-record reader's fetch found its row. Without one, what ("Bill BL-000001") is told
// not found and the query is closed: the record may have been deleted at another desk since it was
// listed, and a reader that filled its buffers empty would have a form copy blanks over the clerk's.
bool RecordFound(TCustomADODataSet& query, const QString& what);
