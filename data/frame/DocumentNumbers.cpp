#include "DocumentNumbers.h"

#include "Connection.h"
#include "DataSet.h"
#include "DbError.h"
#include "GlobalText.h"
#include "ProcedurePattern.h"

#include <QDateTime>

namespace {

struct THeldBy {
    const char* counter;
    const char* table;
    const char* column;
};

// The documents whose keys each counter issues (fixed names of the program).
const THeldBy kHeldBy[] = {
    {"QNST", "qn_GUESTS", "GuestNo"},     {"RSV", "qn_RESERVA", "ResvNo"}, {"BILL", "qn_BILLHEADER", "BillNo"},
    {"PYMT", "qn_PAYMENT", "PayNo"},      {"QNQT", "QN_QUOTES", "QuoteId"},
};

const THeldBy* heldBy(const QString& counter)
{
    for (const auto& h : kHeldBy)
        if (counter == QLatin1String(h.counter))
            return &h;
    return nullptr;
}

constexpr int kWrapAt = 1000000;
// Numbers checked before a draw: as many as other desks may draw between the check and the draw.
constexpr int kCheckedAhead = 16;

} // namespace

QString FormatDocumentNumber(const QString& prefix, int value)
{
    return prefix + QStringLiteral("%1").arg(value, 6, 10, QLatin1Char('0'));
}

QString TakeDocumentNumber(TCustomADODataSet& q, const QString& counterKey, const QString& prefix)
{
    const THeldBy* held = heldBy(counterKey);
    // Every read and check comes before the counter's row is taken: from the draw on, every other
    // desk's document waits for this unit's commit, so the draw is the last step before the rows
    // that need the number. The numbers the counter gives next are checked together, so a draw
    // that other desks moved on by a few needs no check of its own.
    QStringList checked, stillHeld;
    if (held) {
        q.SetSQL(QStringLiteral("SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = :PSeqNoID"));
        q.Parameters.ParamByName(QStringLiteral("PSeqNoID")).Value = counterKey;
        q.Open();
        const bool found = q.RecordCount() > 0;
        int next = found ? q.FieldByName(QStringLiteral("SeqLast")).AsInteger() : 0;
        q.Close();
        if (found) {
            QStringList marks;
            for (int i = 0; i < kCheckedAhead; ++i) {
                next = next + 1 >= kWrapAt || next < 0 ? 1 : next + 1;
                checked << FormatDocumentNumber(prefix, next);
                marks << QStringLiteral(":PDocNo%1").arg(i);
            }
            q.SetSQL(QStringLiteral("SELECT %2 AS Held FROM %1 WHERE %2 IN (%3)")
                         .arg(QLatin1String(held->table), QLatin1String(held->column), marks.join(QStringLiteral(", "))));
            for (int i = 0; i < kCheckedAhead; ++i)
                q.Parameters.ParamByName(QStringLiteral("PDocNo%1").arg(i)).Value = checked[i];
            q.Open();
            for (; !q.Eof(); q.Next())
                stillHeld << q.FieldByName(QStringLiteral("Held")).AsString().trimmed();
            q.Close();
        }
    }
    auto isHeld = [&](const QString& number) {
        if (checked.contains(number))
            return stillHeld.contains(number);
        q.SetSQL(QStringLiteral("SELECT COUNT(*) AS Held FROM %1 WHERE %2 = :PDocNo")
                     .arg(QLatin1String(held->table), QLatin1String(held->column)));
        q.Parameters.ParamByName(QStringLiteral("PDocNo")).Value = number;
        q.Open();
        const bool taken = q.FieldByName(QStringLiteral("Held")).AsInteger() > 0;
        q.Close();
        return taken;
    };
    for (int attempt = 0; attempt < kWrapAt; ++attempt) {
        // One statement advances the counter and reads it back, so two desks can never read the
        // same value. Six digits always: a counter set by hand beyond 999999 wraps too, since a
        // longer number would not fit the document key.
        q.SetSQL(QStringLiteral("UPDATE qn_Sequence SET SeqLast = CASE WHEN COALESCE(SeqLast, 0) + 1 >= %1 THEN 1 "
                                "ELSE COALESCE(SeqLast, 0) + 1 END, SeqDate = :PSeqDate WHERE SeqNoID = :PSeqNoID "
                                "RETURNING SeqLast")
                     .arg(kWrapAt));
        q.Parameters.ParamByName(QStringLiteral("PSeqDate")).Value = Now();
        q.Parameters.ParamByName(QStringLiteral("PSeqNoID")).Value = counterKey;
        q.Open();
        if (q.RecordCount() <= 0) {
            q.Close();
            throw EDatabaseError(QStringLiteral("The document counter \"%1\" is missing from qn_Sequence.").arg(counterKey));
        }
        SeqLastValue = q.FieldByName(QStringLiteral("SeqLast")).AsInteger();
        q.Close();
        const QString number = FormatDocumentNumber(prefix, SeqLastValue);
        // After a wrap an old document may still hold the number; beyond the numbers checked
        // (more desks drew meanwhile) it is asked for here.
        if (!held || !isHeld(number))
            return number;
    }
    throw EDatabaseError(QStringLiteral("Every number of the document counter \"%1\" is in use.").arg(counterKey));
}

QString CreateNumberedDocument(TCustomADODataSet& seqQuery, const QString& counterKey, const QString& prefix,
                               const TCreateTexts& texts, const std::function<int(const QString&)>& insert,
                               const std::function<void(const QString&)>& audit)
{
    QString number;
    // One unit: the counter, the document and its audit row commit or roll back together, and
    // the text is shown only once the commit has returned.
    const bool committed = RunWriteUnit(seqQuery, texts.ErrorPrefix, [&](TCustomADODataSet& q) {
        number = TakeDocumentNumber(q, counterKey, prefix);
        TUnitReport report;
        if (insert(number) > 0) {
            if (audit)
                audit(number);
            report.Text = texts.SuccessPrefix + number + QStringLiteral(" was created.");
            report.Panel = texts.SuccessOnPanel ? 0 : -1;
        } else {
            report.Text = texts.NoRowText;
            report.Panel = texts.NoRowOnPanel ? 0 : -1;
        }
        return report;
    });
    return committed ? number : QString();
}
