#pragma once
#include <QString>
#include <stdexcept>

// A database failure carrying the driver's text. Procedures catch it around their writes; anything
// uncaught reaches the application's exception report.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};
