#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

class TCustomADODataSet;

// The texts documents and forms show and the day procedures store, one rule each.

// A date in the regional short format (RegShortDate once read, the locale's own before); empty
// for no date.
QString ShortDateText(const QDate& date);

// An amount in the regional format with two decimals and group separators ("1,234.50").
QString MoneyText(double value);

// Today at midnight on the desk's clock: the day a date column stores.
QDateTime TodayMidnight();

// A field's text without its surrounding blanks.
QString FieldText(const TCustomADODataSet& q, const char* field);

// An export that could not write its file: the cause first, then what to check.
QString ExportNotWrittenText(const QString& cause);
