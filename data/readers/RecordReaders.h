#pragma once
#include <QString>
#include <initializer_list>

class TCustomADODataSet;

// The parameter row's fetch and what every one-record reader does with the row it fetched; the
// readers themselves are in QuendleProclib and DocumentFields.

// The single parameter row into ParamQuery (the caller opens it).
bool FetchParams();

// Whether a one-record reader's fetch found its row. Without one, what ("Bill BL-000001") is told
// not found and the query is closed: the record may have been deleted at another desk since it was
// listed, and a reader that filled its buffers empty would have a form copy blanks over the clerk's.
bool RecordFound(TCustomADODataSet& query, const QString& what);

// A key a reader is handed and what the clerk selects by it ("room", SelectedRoomNo).
struct TChosenKey {
    QString Noun;
    QString Key;
};
// As above for a record read by its keys: with one of them blank nothing was selected, and that is
// what is told ("No room was selected."), not that the record may have been deleted.
bool RecordFound(TCustomADODataSet& query, const QString& what, std::initializer_list<TChosenKey> keys);
