#pragma once

#include <QString>
#include <exception>
#include <utility>

namespace common {

// The application's standard error box: the message followed by a full stop
// (unless it already ends in one), the application title as caption, an error
// icon and OK.
void reportError(const QString &message);
void reportException(const std::exception &e);

// "abc" -> "abc.", "abc." -> "abc.".
QString withFullStop(const QString &message);

// Runs one event handler. An exception must never unwind through Qt's frames,
// so every handler is entered through here: whatever escapes it is shown in
// the error box and the program goes on with the next event.
template <typename Handler>
void guarded(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &e) {
        reportException(e);
    } catch (...) {
        reportError(QStringLiteral("Unknown error"));
    }
}

// Wraps a handler for connect(): connect(btn, &QPushButton::clicked, this, guard([this] { ... }));
template <typename Handler>
auto guard(Handler handler)
{
    return [handler = std::move(handler)](auto &&...) mutable noexcept { guarded(handler); };
}

} // namespace common
