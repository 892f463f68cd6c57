#include "DocumentNumbers.h"

#include "Connection.h"
#include "DataSet.h"
#include "DbError.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "StatusLine.h"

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
        q.SetSQL(QStringLiteral("UPDATE qn_Sequence SET SeqLast = CASE WHEN COALESCE(SeqLast, 0) + 1 = %1 THEN 1 "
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
    TADOConnection& conn = *seqQuery.Connection;
    try {
        if (!conn.Connected())
            conn.Open();
        conn.KeepConnection = true;
        conn.BeginTrans();
        const QString number = TakeDocumentNumber(seqQuery, counterKey, prefix);
        const int rows = insert(number);
        if (rows > 0) {
            if (audit)
                audit(number);
            const QString text = texts.SuccessPrefix + number + QStringLiteral(" was created.");
            texts.SuccessOnPanel ? ShowStatusPanel(0, text) : ShowStatusSimple(text);
        } else {
            texts.NoRowOnPanel ? ShowStatusPanel(0, texts.NoRowText) : ShowStatusSimple(texts.NoRowText);
        }
        conn.CommitTrans();
        return number;
    } catch (const EDatabaseError& e) {
        conn.RollbackTrans();
        MessageDlg(texts.ErrorPrefix + e.Message, mtError, mbOK);
    } catch (...) {
        conn.RollbackTrans(); // whatever failed, the document and its number go back together
        throw;
    }
    return {};
}
