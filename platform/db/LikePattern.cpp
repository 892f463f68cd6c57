#include "LikePattern.h"

QString EscapeLikeValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size() + 4);
    for (const QChar c : value) {
        if (c == '!' || c == '%' || c == '_')
            escaped += '!';
        escaped += c;
    }
    return escaped;
}

QString LikeStartsWith(const QString& value)
{
    return EscapeLikeValue(value) + '%';
}

QString LikeContains(const QString& value)
{
    return '%' + EscapeLikeValue(value) + '%';
}
