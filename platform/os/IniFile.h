#pragma once
#include <QString>

// Private profile files ("[Section]" lines and "Key=Value" lines), read and written the way the
// desktop's profile functions do: section and key names match ignoring letter case, the value is
// everything after the first '=' on its line, and a write keeps every other line of the file.

// The value, or defaultValue when the file, the section or the key is missing.
QString ReadProfileString(const QString& fileName, const QString& section, const QString& key,
                          const QString& defaultValue);
// Writes (or adds) the key, creating the file and the section when needed. Line breaks in the
// value are dropped: a value cannot add lines to the file. False when the file cannot be written.
bool WriteProfileString(const QString& fileName, const QString& section, const QString& key, const QString& value);
