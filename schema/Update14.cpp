#include "Update14.h"

#include "Connection.h"
#include "DataSet.h"
#include "Transaction.h"
#include "DeskClock.h"

#include <QDateTime>

namespace {

// Both engines take one column per ADD or DROP, so each multi-column change is split.
struct TColumnChange {
    const char* table;
    const char* column;
    const char* type;
};

const TColumnChange kColumns[] = {
    {"QN_BILLLINES", "BillLinePOSRef", "INTEGER"},
    {"QN_PARAMS", "ParmUseFreePos", "VARCHAR(1)"},
    {"QN_PARAMS", "ParmExcelExportFolder", "VARCHAR(150)"},
    {"qn_GUESTS", "GuestRoomPref", "VARCHAR(11)"},
    {"qn_RESERVA", "ResvBillNoFK", "VARCHAR(9)"},
    {"qn_RESERVA", "ResvBillLineGuidFK", "VARCHAR(40)"},
    {"qn_GUESTS", "GuestAllowCredit", "VARCHAR(1)"},
    {"qn_GUESTS", "GuestCreditTerms", "INTEGER"},
    {"qn_GUESTS", "GuestCreditReference", "TEXT"},
    {"QN_ROOMS", "RoomBedType", "VARCHAR(25)"},
    {"QN_ROOMS", "RoomBedNo", "VARCHAR(8)"},
    {"QN_ROOMS", "RoomFloorNo", "VARCHAR(3)"},
    {"QN_ROOMALLOC", "AllocDateKeyIssued", "TIMESTAMP"},
    {"QN_ROOMALLOC", "AllocDateKeyReturned", "TIMESTAMP"},
    {"QN_ROOMALLOC", "AllocBedType", "VARCHAR(25)"}, // holds the room's bed type (25)
    {"QN_ROOMALLOC", "AllocBedNo", "VARCHAR(8)"},
    {"QN_ROOMALLOC", "AllocFloorNo", "VARCHAR(3)"},
    // after the maintenance table
    {"qn_RESERVA", "ResvRequestedDeposit", "NUMERIC(19,4)"},
    {"qn_RESERVA", "ResvShadowDeposit", "NUMERIC(19,4)"},
    {"qn_RESERVA", "ResvOnAccount", "VARCHAR(1)"},
    // the line a contra line reverses; unique, so a line is reversed at most once
    {"QN_BILLLINES", "BillLineContraOf", "VARCHAR(40)"},
};

const char* const kContraIndex = "ix_qn_billlines_billlinecontraof";

const char* const kCreateFreePos =
    "CREATE TABLE TL_FREEPOS ("
    "FPosBillLineRefNoPK INTEGER NOT NULL PRIMARY KEY, "
    "FPosBillLineStatus VARCHAR(10), "
    "FposBillLineBillNo VARCHAR(9), "
    "FPosBillLineRoomNumber VARCHAR(6), "
    "FPosBillLineSplitInd VARCHAR(1), "
    "FposBillLineServTypeID VARCHAR(40), "
    "FposBillLineServDesc VARCHAR(35), "
    "FposBillLineDate TIMESTAMP, "
    "FposBillLineServPrice NUMERIC(19,4), "
    "FposBillLineServPriceOrig NUMERIC(19,4), "
    "FposBillLineServCost NUMERIC(19,4), "
    "FposBillLineQty VARCHAR(3), "
    "FposBillLineAmount NUMERIC(19,4), "
    "FposBillLineTaxID VARCHAR(12), "
    "FposBillLineTaxPerc DOUBLE PRECISION, "
    "FposBillLineTaxAmount NUMERIC(19,4), "
    "FposBillLineTaxDate TIMESTAMP, "
    "FposBillLineDC VARCHAR(1), "
    "FposBillLineTotalAmount NUMERIC(19,4), "
    "FPosBillLineStocLocId INTEGER, "
    "FPosBillLineOrgTxnNo VARCHAR(30), "
    "FposBillLineTaxIndicator VARCHAR(1), "
    "FPosResvNo VARCHAR(11), "
    "FPosComments VARCHAR(50), "
    "FPosErrMess VARCHAR(350), "
    "FPosProcessMode VARCHAR(10), "
    "FPosUserId VARCHAR(5), "
    "FPosDateTime TIMESTAMP)";

// The staging viewer's day and status lists and an invoice's waiting rows read these, not the table.
const char* const kFreePosIndexes[][2] = {
    {"ix_tl_freepos_fposbilllinedate", "CREATE INDEX ix_tl_freepos_fposbilllinedate ON TL_FREEPOS (FposBillLineDate)"},
    {"ix_tl_freepos_upper_fposbilllinestatus",
     "CREATE INDEX ix_tl_freepos_upper_fposbilllinestatus ON TL_FREEPOS (UPPER(TRIM(FPosBillLineStatus)))"},
    {"ix_tl_freepos_fposresvno_status",
     "CREATE INDEX ix_tl_freepos_fposresvno_status ON TL_FREEPOS (FPosResvNo, UPPER(TRIM(FPosBillLineStatus)))"},
};

// Reservation lists counted and summed from the index alone: their rows lie all over the table, a
// page of it for each. They carry a column of this update. The reservations of some statuses (those
// still to be paid), and those of some guests (a search by a guest's name or town).
const char* const kCountIndexes[][2] = {
    {"ix_qn_reserva_upper_resvstatus_count",
     "CREATE INDEX ix_qn_reserva_upper_resvstatus_count ON qn_RESERVA (UPPER(TRIM(ResvStatus)), ResvStatus, "
     "ResvGuestNoFK, ResvDeposit, ResvTotal, ResvShadowDeposit)"},
    {"ix_qn_reserva_resvguestnofk_sums",
     "CREATE INDEX ix_qn_reserva_resvguestnofk_sums ON qn_RESERVA (ResvGuestNoFK, ResvAdults, ResvChild, "
     "ResvDeposit, ResvTotal, ResvShadowDeposit)"},
};

const char* const kCreateMaintenance =
    "CREATE TABLE TL_MAINTENANCE ("
    "MaintGuidKeyPK VARCHAR(40) NOT NULL PRIMARY KEY, "
    "MaintDateRecorded TIMESTAMP, "
    "MaintReportedBy VARCHAR(50), "
    "MaintDesc VARCHAR(300), "
    "MaintLocation VARCHAR(50), "
    "MaintStatus VARCHAR(10), "
    "MaintOrderNo VARCHAR(30), "
    "MaintAssignedTo VARCHAR(50), "
    "MaintContactDetails VARCHAR(50), "
    "MaintContactRefNo VARCHAR(50), "
    "MaintProgress VARCHAR(500), "
    "MaintExpectedCompDate TIMESTAMP, "
    "MaintDateCompleted TIMESTAMP, "
    "MaintCost NUMERIC(19,4), "
    "MaintWarrantyExpDate TIMESTAMP, "
    "MaintDateTime TIMESTAMP)";

QString addColumn(const TColumnChange& c)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.type));
}

QString dropColumn(const TColumnChange& c)
{
    return QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QLatin1String(c.table), QLatin1String(c.column));
}

QStringList columnsOf(const char* table, int from, int to)
{
    QStringList out;
    for (int i = from; i < to; ++i)
        if (qstrcmp(kColumns[i].table, table) == 0)
            out << dropColumn(kColumns[i]);
    return out;
}

void runInOneTransaction(TADOConnection& conn, TCustomADODataSet& q, const QStringList& statements,
                         const QString& logStatement)
{
    if (!conn.Connected())
        conn.Open();
    // Inside a caller's unit it joins (provisioning builds a database as one unit).
    try {
        TTransaction unit(conn);
        for (const QString& s : statements) {
            q.SetSQL(s);
            q.ExecSQL();
            q.SetSQL(QString());
        }
        // A database made before the column checks existed gets them on every table.
        conn.RefreshColumnChecks();
        q.SetSQL(logStatement);
        q.Parameters.ParamByName(QStringLiteral("PVerID")).Value = kUpdateVersionTag14;
        if (q.Parameters.FindParam(QStringLiteral("PDateTime")))
            q.Parameters.ParamByName(QStringLiteral("PDateTime")).Value = DeskNow();
        q.ExecSQL();
        q.SetSQL(QString());
        unit.Commit();
    } catch (...) {
        q.SetSQL(QString());
        throw;
    }
}

} // namespace

QStringList Update14ApplyStatements()
{
    QStringList out;
    out << QString::fromLatin1(kCreateFreePos);
    for (const auto& index : kFreePosIndexes)
        out << QString::fromLatin1(index[1]);
    for (int i = 0; i < 17; ++i)
        out << addColumn(kColumns[i]);
    out << QString::fromLatin1(kCreateMaintenance);
    for (int i = 17; i < int(std::size(kColumns)); ++i)
        out << addColumn(kColumns[i]);
    out << QStringLiteral("CREATE UNIQUE INDEX %1 ON QN_BILLLINES (BillLineContraOf)").arg(QLatin1String(kContraIndex));
    for (const auto& index : kCountIndexes)
        out << QString::fromLatin1(index[1]);
    return out;
}

QList<QPair<QString, QString>> Update14Indexes()
{
    QList<QPair<QString, QString>> out;
    for (const auto& index : kFreePosIndexes)
        out.append({QString::fromLatin1(index[0]), QString::fromLatin1(index[1])});
    for (const auto& index : kCountIndexes)
        out.append({QString::fromLatin1(index[0]), QString::fromLatin1(index[1])});
    return out;
}

QStringList Update14UndoStatements()
{
    // Dropping a table drops its indexes.
    // The order of the original undo: bill lines, parameters, guests, reservations, maintenance,
    // guests, allocations, rooms, reservations.
    QStringList out;
    // Before their column goes; a database updated before an index existed may not have it.
    for (const auto& index : kCountIndexes)
        out << QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(index[0]));
    out << QStringLiteral("DROP INDEX %1").arg(QLatin1String(kContraIndex));
    out << columnsOf("QN_BILLLINES", 20, 21);
    out << QStringLiteral("DROP TABLE TL_FREEPOS");
    out << columnsOf("QN_BILLLINES", 0, 1);
    out << columnsOf("QN_PARAMS", 1, 3);
    out << columnsOf("qn_GUESTS", 3, 4);
    out << columnsOf("qn_RESERVA", 4, 6);
    out << QStringLiteral("DROP TABLE TL_MAINTENANCE");
    out << columnsOf("qn_GUESTS", 6, 9);
    out << columnsOf("QN_ROOMALLOC", 12, 17);
    out << columnsOf("QN_ROOMS", 9, 12);
    out << columnsOf("qn_RESERVA", 17, 20);
    return out;
}

void ApplyUpdate14(TADOConnection& conn, TCustomADODataSet& query)
{
    runInOneTransaction(conn, query, Update14ApplyStatements(),
                        QStringLiteral("INSERT INTO QN_CURRENCY (CurrTypeID, CurrDateTime) VALUES (:PVerID, :PDateTime)"));
}

void RemoveUpdate14(TADOConnection& conn, TCustomADODataSet& query)
{
    runInOneTransaction(conn, query, Update14UndoStatements(),
                        QStringLiteral("DELETE FROM QN_CURRENCY WHERE CurrTypeID = :PVerID"));
}

QString FindUpdateTag(TADOConnection& conn, TCustomADODataSet& query, const QString& tag)
{
    if (!conn.Connected())
        conn.Open();
    query.SetSQL(QStringLiteral("SELECT CurrTypeID FROM QN_CURRENCY WHERE UPPER(TRIM(CurrTypeID)) = UPPER(TRIM(:PVerID))"));
    query.Parameters.ParamByName(QStringLiteral("PVerID")).Value = tag;
    query.Open();
    const QString found = query.Eof() ? QString() : query.FieldByName(QStringLiteral("CurrTypeID")).AsString().trimmed();
    query.Close();
    return found;
}
