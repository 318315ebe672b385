#pragma once

#include <QString>

namespace rigsheet {

// The limits of an instrument page's channel count: 1 to the chosen
// configuration's size - 1. The count is held as text, since a file may give
// "0" or no number at all, and such a text is kept until the limit forces a
// change or the operator steps it.
class ChannelRange
{
public:
    static constexpr int lower = 1;

    // The range of a configuration of `size` positions: upper = size - 1,
    // which is below the lower limit for a size of 1 or less.
    static ChannelRange forConfigurationSize(int size);

    explicit ChannelRange(int upper = 2)
        : m_upper(upper)
    {
    }

    int upper() const { return m_upper; }
    // False when upper < lower (a configuration missing from swb.ini).
    bool canStep() const { return m_upper >= lower; }

    // The text as a decimal whole number, or the lower limit when it is none.
    static int valueOf(const QString &text);

    // The count once the limit is set: unchanged unless its value is above
    // the upper limit; then the upper limit, or 1 when that is below 1.
    // "0" stays "0"; "abc" stays "abc" unless the upper limit is below 1.
    QString limited(const QString &text) const;

    // The count after `steps` presses of the up (positive) or down (negative)
    // button, kept within lower..upper; unchanged when the range cannot step.
    QString stepped(const QString &text, int steps) const;

private:
    int m_upper;
};

} // namespace rigsheet
