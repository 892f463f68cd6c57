#pragma once
#include <QString>
#include <functional>

class TCustomADODataSet;

// Document numbers: a prefix and six zero-padded digits from the counters in qn_Sequence, taken
// inside the document's own transaction.

inline const QString kCounterGuest = QStringLiteral("QNST");
inline const QString kCounterReservation = QStringLiteral("RSV");
inline const QString kCounterBill = QStringLiteral("BILL");
inline const QString kCounterPayment = QStringLiteral("PYMT");
inline const QString kCounterQuote = QStringLiteral("QNQT");

QString FormatDocumentNumber(const QString& prefix, int value);

// Advances the counter on seqQuery's connection (a transaction must be open), skipping numbers an
// existing document still holds; sets SeqLastValue and returns the number. Throws EDatabaseError
// when the counter row is missing.
QString TakeDocumentNumber(TCustomADODataSet& seqQuery, const QString& counterKey, const QString& prefix);

// Where a create procedure reports.
struct TCreateTexts {
    QString SuccessPrefix;   // + number + " was created."
    QString NoRowText;       // the insert affected no row: the number stays used, so this says it was skipped
    QString ErrorPrefix;     // + the error text, in the error dialog; the counter went back with the rest,
                             // so this never says a number was skipped
    bool SuccessOnPanel = true; // panel 0, else the simple text
    bool NoRowOnPanel = true;
};

// The create frame shared by every numbered document, one RunWriteUnit: number, insert, audit (only
// when the insert changed a row), commit, then the status text. An error (the commit's included)
// rolls everything back, counter included, leaves the status line as it was and shows the error
// dialog. Returns the number, or empty after an error.
QString CreateNumberedDocument(TCustomADODataSet& seqQuery, const QString& counterKey, const QString& prefix,
                               const TCreateTexts& texts, const std::function<int(const QString& number)>& insert,
                               const std::function<void(const QString& number)>& audit = {});
