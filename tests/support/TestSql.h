#pragma once
#include "Connection.h"
#include "DataSet.h"

#include <QString>
#include <QVariantMap>

// Statements that test fixtures run directly, with their named values bound.
namespace TestSql {

inline void Prepare(TADOQuery& q, const QString& sql, const QVariantMap& values)
{
    q.SetSQL(sql);
    for (auto it = values.begin(); it != values.end(); ++it)
        q.Parameters.ParamByName(it.key()).Value = it.value();
}

inline void Exec(TADOConnection& conn, const QString& sql, const QVariantMap& values = {})
{
    TADOQuery q(&conn);
    Prepare(q, sql, values);
    q.ExecSQL();
}

// The first row of a select as name -> value (names in lower case), empty without a row.
inline QVariantMap FirstRow(TADOConnection& conn, const QString& sql, const QVariantMap& values = {})
{
    TADOQuery q(&conn);
    Prepare(q, sql, values);
    q.Open();
    QVariantMap out;
    if (q.RecordCount() > 0)
        for (const QString& f : q.FieldNames())
            out[f.toLower()] = q.FieldByName(f).Value;
    return out;
}

// The first column of a select's first row, null without a row.
inline QVariant FirstValue(TADOConnection& conn, const QString& sql, const QVariantMap& values = {})
{
    TADOQuery q(&conn);
    Prepare(q, sql, values);
    q.Open();
    return q.RecordCount() > 0 ? q.Value(0, 0) : QVariant();
}

} // namespace TestSql
