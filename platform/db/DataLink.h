#pragma once
#include <QString>

// What a data-link file (or a connection text of the same Key=Value form) names.
struct TDataLink {
    QString Provider;       // "SQLite" or "PostgreSQL"
    QString DataSource;     // SQLite: database file; PostgreSQL: host
    int Port = 0;
    QString InitialCatalog; // PostgreSQL database
    QString UserId;
    QString Password;
};

// Parses "Key=Value;Key=Value". A value may be quoted with " or '; inside the quotes the same quote
// doubled stands for itself and everything else (';', blanks) is kept as it is. Unquoted values are trimmed.
TDataLink ParseConnectionPairs(const QString& text);

// The pairs for link in the form the writer uses: every text value in double quotes, a '"' inside
// doubled, so that ParseConnectionPairs gives back exactly these values.
QString FormatConnectionPairs(const TDataLink& link);

// Reads a data-link file: UTF-8, or UTF-16 with byte-order mark; "[oledb]" and ";" comment lines are skipped.
// Throws EDatabaseError when the file cannot be read or names no provider (then it is not a data-link file).
TDataLink ReadDataLinkFile(const QString& path);

// Writes a new data-link file in the same format (UTF-8, owner-only); never replaces an existing file.
// A value holding a line break cannot be written. A file that could not be written completely is removed.
bool WriteDataLinkFile(const QString& path, const TDataLink& link, QString* error = nullptr);
