#pragma once

#include <QString>
#include <stdexcept>

namespace common {

// An error meant for the operator: its text is shown as it stands (plus a full
// stop) in the application's error box.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace common
