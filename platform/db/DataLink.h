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

// Parses "Key=Value;Key=Value" (values may be quoted with " or ').
TDataLink ParseConnectionPairs(const QString& text);

// Reads a data-link file: UTF-8, or UTF-16 with byte-order mark; "[oledb]" and ";" comment lines are skipped.
// Throws EDatabaseError when the file cannot be read.
TDataLink ReadDataLinkFile(const QString& path);

// Writes a new data-link file in the same format (UTF-8, owner-only); never replaces an existing file.
bool WriteDataLinkFile(const QString& path, const TDataLink& link, QString* error = nullptr);
