#include "DataSet.h"
#include "Connection.h"
#include "DbError.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Rewrites ":Name" placeholders to "?" in order of appearance, skipping string literals,
// comments and PostgreSQL "::" casts; a repeated name is bound once per occurrence.
QString toPositional(const QString& sql, QStringList& order)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == '\'') {
            out += c;
            for (++i; i < n; ++i) {
                out += sql[i];
                if (sql[i] == '\'') {
                    if (i + 1 < n && sql[i + 1] == '\'') {
                        out += sql[++i];
                        continue;
                    }
                    break;
                }
            }
            continue;
        }
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n')
                out += sql[i++];
            if (i < n)
                out += sql[i];
            continue;
        }
        if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
            out += "::";
            ++i;
            continue;
        }
        if (c == ':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == '_')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '_'))
                ++j;
            order << sql.mid(i + 1, j - i - 1);
            out += '?';
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

const QRegularExpression& canonicalDateTime()
{
    static const QRegularExpression re(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}[ T]\d{2}:\d{2}:\d{2}(\.\d{1,3})?$)"));
    return re;
}

QDateTime parseDateTimeText(const QString& s)
{
    QString t = s.trimmed();
    t.replace('T', ' ');
    for (const char* fmt : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(fmt));
        if (dt.isValid())
            return dt;
    }
    if (t.size() > 23) // more than milliseconds
        return QDateTime::fromString(t.left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return {};
}

} // namespace

QVariant ToDbValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::QString:
        // Text is never NULL: an unset text global binds as '', as it compares in the program.
        return value.toString().isNull() ? QVariant(QStringLiteral("")) : value;
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0)).toString(QString::fromLatin1(kCanonicalDateTimeFormat));
    case QMetaType::QDateTime: {
        // Local wall-clock time, whatever zone the value carries.
        const QDateTime dt = value.toDateTime().toLocalTime();
        return QDateTime(dt.date(), dt.time()).toString(QString::fromLatin1(kCanonicalDateTimeFormat));
    }
    case QMetaType::QTime:
        return QDateTime(QDate(1899, 12, 30), value.toTime()).toString(QString::fromLatin1(kCanonicalDateTimeFormat));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

QVariant FromDbValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString && !value.isNull()) {
        const QString s = value.toString();
        if (s.size() >= 19 && s.size() <= 26 && canonicalDateTime().match(s).hasMatch()) {
            const QDateTime dt = parseDateTimeText(s);
            if (dt.isValid())
                return dt;
        }
    }
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return QDateTime(dt.date(), dt.time()); // drop any zone the driver attached
    }
    return value;
}

// ---- TField

QString TField::AsString() const
{
    if (IsNull())
        return {};
    if (Value.typeId() == QMetaType::QDateTime)
        return Value.toDateTime().toString(QString::fromLatin1(kCanonicalDateTimeFormat));
    if (Value.typeId() == QMetaType::Double)
        return QString::number(Value.toDouble(), 'g', 15);
    return Value.toString();
}

int TField::AsInteger() const
{
    if (IsNull())
        return 0;
    bool ok = false;
    const double d = Value.toDouble(&ok);
    return ok ? int(d) : Value.toInt();
}

double TField::AsFloat() const
{
    return IsNull() ? 0.0 : Value.toDouble();
}

bool TField::AsBoolean() const
{
    if (IsNull())
        return false;
    if (Value.typeId() == QMetaType::QString) {
        const QString s = Value.toString().trimmed().toUpper();
        return s == "1" || s == "TRUE" || s == "Y" || s == "T";
    }
    return Value.toInt() != 0;
}

QDateTime TField::AsDateTime() const
{
    if (IsNull())
        return {};
    if (Value.typeId() == QMetaType::QDateTime)
        return Value.toDateTime();
    if (Value.typeId() == QMetaType::QDate)
        return QDateTime(Value.toDate(), QTime(0, 0));
    return parseDateTimeText(Value.toString());
}

// ---- TParameters

TParameter& TParameters::ParamByName(const QString& name)
{
    for (auto& p : items_)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

const TParameter* TParameters::FindParam(const QString& name) const
{
    for (const auto& p : items_)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

void TParameters::Add(const QString& name)
{
    if (!FindParam(name))
        items_.push_back({name, QVariant()});
}

// ---- TCustomADODataSet

TCustomADODataSet::TCustomADODataSet(TADOConnection* connection, QObject* parent)
    : QObject(parent), Connection(connection)
{
}

void TCustomADODataSet::SetSQL(const QString& text)
{
    if (active_)
        Close();
    sql_ = text;
    paramOrder_.clear();
    positionalSql_ = toPositional(text, paramOrder_);
    Parameters.Clear();
    for (const QString& name : paramOrder_)
        Parameters.Add(name);
}

void TCustomADODataSet::runStatement(bool keepRows)
{
    if (!Connection || !Connection->Connected())
        throw EDatabaseError(QStringLiteral("The database connection is not open."));
    if (positionalSql_.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("No SQL statement is set."));
    QSqlQuery q(Connection->Database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (paramOrder_.isEmpty()) {
        // Without parameters the statement runs as it stands: PostgreSQL cannot prepare DDL.
        if (!q.exec(positionalSql_))
            throw EDatabaseError(q.lastError().text());
    } else {
        if (!q.prepare(positionalSql_))
            throw EDatabaseError(q.lastError().text());
        for (int i = 0; i < paramOrder_.size(); ++i) {
            const TParameter* p = Parameters.FindParam(paramOrder_[i]);
            q.bindValue(i, ToDbValue(p ? p->Value : QVariant()));
        }
        if (!q.exec())
            throw EDatabaseError(q.lastError().text());
    }

    // Qt's SQLite driver reports the previous statement's count after a SELECT.
    rowsAffected_ = q.isSelect() ? -1 : q.numRowsAffected();
    if (!keepRows)
        return;
    fieldNames_.clear();
    rows_.clear();
    const QSqlRecord rec = q.record();
    for (int c = 0; c < rec.count(); ++c)
        fieldNames_ << rec.fieldName(c);
    while (q.next()) {
        QVector<QVariant> row(rec.count());
        for (int c = 0; c < rec.count(); ++c)
            row[c] = FromDbValue(q.value(c));
        rows_.push_back(std::move(row));
    }
}

void TCustomADODataSet::ExecSQL()
{
    if (active_)
        Close();
    runStatement(false);
}

void TCustomADODataSet::Open()
{
    if (active_)
        return;
    runStatement(true);
    active_ = true;
    cursor_ = 0;
    emit DataChanged();
    emit RowChanged(cursor_);
}

void TCustomADODataSet::Close()
{
    if (!active_)
        return;
    active_ = false;
    rows_.clear();
    cursor_ = 0;
    emit DataChanged();
}

void TCustomADODataSet::SetRecNo(int row)
{
    if (!active_)
        return;
    cursor_ = std::clamp(row, 0, int(rows_.size()));
    emit RowChanged(cursor_);
}

void TCustomADODataSet::First() { SetRecNo(0); }
void TCustomADODataSet::Last() { SetRecNo(std::max(0, int(rows_.size()) - 1)); }
void TCustomADODataSet::Next() { if (!Eof()) SetRecNo(cursor_ + 1); }
void TCustomADODataSet::Prior() { if (cursor_ > 0) SetRecNo(cursor_ - 1); }

int TCustomADODataSet::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fieldNames_.size(); ++i)
        if (fieldNames_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TField TCustomADODataSet::FindField(const QString& name) const
{
    const int idx = fieldIndex(name);
    if (idx < 0)
        return {};
    if (Eof())
        return TField(fieldNames_[idx], QVariant());
    return TField(fieldNames_[idx], rows_[cursor_][idx]);
}

TField TCustomADODataSet::FieldByName(const QString& name) const
{
    if (fieldIndex(name) < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return FindField(name);
}

QVariant TCustomADODataSet::Value(int row, int column) const
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= fieldNames_.size())
        return {};
    return rows_[row][column];
}

bool TCustomADODataSet::Locate(const QString& field, const QVariant& value)
{
    const int idx = fieldIndex(field);
    if (idx < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(field));
    for (int r = 0; r < rows_.size(); ++r) {
        const QVariant& v = rows_[r][idx];
        if (v.isNull())
            continue;
        const bool match = (value.typeId() == QMetaType::QString || v.typeId() == QMetaType::QString)
                               ? v.toString() == value.toString()
                               : v == value;
        if (match) {
            SetRecNo(r);
            return true;
        }
    }
    return false;
}
