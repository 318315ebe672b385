/*
 * Turns messages and exceptions into one style of error box, shown through the current message
 * sink.
 */
#include "common/ErrorHandler.h"

#include "common/core/AppError.h"
#include "common/core/ApplicationTitle.h"
#include "common/OperatorMessages.h"

#include <QApplication>

namespace common {

QString withFullStop(const QString &message)
{
    return message.endsWith(QLatin1Char('.')) ? message : message + QLatin1Char('.');
}

void reportError(const QString &message)
{
    showError(applicationTitle(), withFullStop(message), QApplication::activeWindow());
}

void reportException(const std::exception &e)
{
    // what() gives only bytes, decoded here in the local 8-bit encoding; an AppError's message()
    // needs no such step.
    if (const auto *appError = dynamic_cast<const AppError *>(&e))
        reportError(appError->message());
    else
        reportError(QString::fromLocal8Bit(e.what()));
}

} // namespace common
