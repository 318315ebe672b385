/*
 * Limits and steps a channel count held as text, parsing it only to compare or calculate.
 */
#include "core/ChannelRange.h"

#include <algorithm>
#include <climits>

namespace rigsheet {

ChannelRange ChannelRange::forConfigurationSize(int size)
{
    // INT_MIN - 1 would overflow; canStep() is false either way.
    return ChannelRange(size == INT_MIN ? INT_MIN : size - 1);
}

int ChannelRange::valueOf(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : lower;
}

QString ChannelRange::limited(const QString &text) const
{
    if (valueOf(text) <= m_upper)
        return text;
    return QString::number(std::max(m_upper, lower));
}

QString ChannelRange::stepped(const QString &text, int steps) const
{
    // std::clamp() is undefined when the lower bound exceeds the upper.
    if (!canStep())
        return text;
    // The wider type prevents overflow. With an upper limit of 7, "6" stepped by 3 gives 9,
    // clamped to 7.
    const long long next = static_cast<long long>(valueOf(text)) + steps;
    return QString::number(std::clamp<long long>(next, lower, m_upper));
}

} // namespace rigsheet
