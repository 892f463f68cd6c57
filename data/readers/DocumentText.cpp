/*
 * Puts dates, amounts, field texts and export errors into the one form that documents and forms
 * share, leaning on the regional settings where they have been read.
 */
#include "DocumentText.h"

#include "DataSet.h"
#include "Money.h"
#include "QuendleProclib.h"
#include "TLGlobal.h"

#include <QLocale>

QString ShortDateText(const QDate& date)
{
    if (!date.isValid())
        return QString();
    const QLocale locale;
    // RegShortDate supplies only the pattern; day or month names in it still come from the default
    // locale.
    return locale.toString(date, RegShortDate.isEmpty() ? locale.dateFormat(QLocale::ShortFormat) : RegShortDate);
}

QString MoneyText(double value)
{
    return FormatRegionalNumber(value, 2, true);
}

QDateTime TodayMidnight()
{
    return QDateTime(DeskToday(), QTime(0, 0));
}

QString FieldText(const TCustomADODataSet& q, const char* field)
{
    return q.FieldByName(QLatin1String(field)).AsString().trimmed();
}

QString ExportNotWrittenText(const QString& cause)
{
    return cause + QStringLiteral("\r\rSome errors occurred - Check the following: \r1. The file that you are writing to exists.\r"
                                  "2. The folder where the file must reside is not defined. Please define it.");
}
