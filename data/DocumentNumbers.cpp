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

} // namespace

QString FormatDocumentNumber(const QString& prefix, int value)
{
    return prefix + QStringLiteral("%1").arg(value, 6, 10, QLatin1Char('0'));
}

QString TakeDocumentNumber(TCustomADODataSet& q, const QString& counterKey, const QString& prefix)
{
    const THeldBy* held = heldBy(counterKey);
    for (int attempt = 0; attempt < kWrapAt; ++attempt) {
        // One statement advances the counter, so two desks can never read the same value.
        // Six digits always: a counter set by hand beyond 999999 wraps too, since a longer number
        // would not fit the document key.
        q.SetSQL(QStringLiteral("UPDATE qn_Sequence SET SeqLast = CASE WHEN COALESCE(SeqLast, 0) + 1 >= %1 THEN 1 "
                                "ELSE COALESCE(SeqLast, 0) + 1 END, SeqDate = :PSeqDate WHERE SeqNoID = :PSeqNoID")
                     .arg(kWrapAt));
        q.Parameters.ParamByName(QStringLiteral("PSeqDate")).Value = QDateTime::currentDateTime();
        q.Parameters.ParamByName(QStringLiteral("PSeqNoID")).Value = counterKey;
        q.ExecSQL();
        if (q.RowsAffected() <= 0)
            throw EDatabaseError(QStringLiteral("The document counter \"%1\" is missing from qn_Sequence.").arg(counterKey));
        q.SetSQL(QStringLiteral("SELECT SeqLast FROM qn_Sequence WHERE SeqNoID = :PSeqNoID"));
        q.Parameters.ParamByName(QStringLiteral("PSeqNoID")).Value = counterKey;
        q.Open();
        SeqLastValue = q.FieldByName(QStringLiteral("SeqLast")).AsInteger();
        q.Close();
        const QString number = FormatDocumentNumber(prefix, SeqLastValue);
        if (!held)
            return number;
        // After a wrap an old document may still hold the number.
        q.SetSQL(QStringLiteral("SELECT COUNT(*) AS Held FROM %1 WHERE %2 = :PDocNo")
                     .arg(QLatin1String(held->table), QLatin1String(held->column)));
        q.Parameters.ParamByName(QStringLiteral("PDocNo")).Value = number;
        q.Open();
        const bool taken = q.FieldByName(QStringLiteral("Held")).AsInteger() > 0;
        q.Close();
        if (!taken)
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
