#include "core/ChannelRange.h"
#include "TestPrinters.h"

#include <gtest/gtest.h>

#include <climits>

using rigsheet::ChannelRange;

namespace {

struct LimitCase
{
    int size;
    const char *before;
    const char *after;
};

// The channel count once a configuration of `size` is chosen: 1 to size - 1,
// a count above the limit comes down to it, anything else stays as it was.
TEST(RigsheetChannelRange, ChoosingAConfigurationLimitsTheCount)
{
    const LimitCase cases[] = {
        {5, "4", "4"},    // size 5: 1 to 4
        {4, "4", "3"},    // a count of 4 becomes 3 under size 4
        {1, "1", "1"},    // no size key (1): the count becomes 1
        {1, "3", "1"},
        {0, "2", "1"},    // size 0 or less: upper limit below 1, count 1
        {-7, "2", "1"},
        {5, "0", "0"},    // "0" from a file is not above the limit
        {1, "0", "0"},
        {5, "abc", "abc"}, // no number counts as 1, which is within 1..4
        {1, "abc", "1"},
        {2, "9", "1"},    // size 2: upper equals lower
        {10, "12", "9"},
        {INT_MIN, "3", "1"},
    };
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << ", count " << c.before);
        EXPECT_EQ(ChannelRange::forConfigurationSize(c.size).limited(c.before), c.after);
    }
}

TEST(RigsheetChannelRange, ButtonsRunFromOneToTheLimit)
{
    const ChannelRange size5 = ChannelRange::forConfigurationSize(5);
    EXPECT_EQ(size5.stepped("1", 1), "2");
    EXPECT_EQ(size5.stepped("4", 1), "4");
    EXPECT_EQ(size5.stepped("1", -1), "1");
    EXPECT_EQ(size5.stepped("3", 10), "4");
    EXPECT_EQ(size5.stepped("0", 1), "1");      // from a count read as "0"
    EXPECT_EQ(size5.stepped("abc", 1), "2");    // no number steps from 1
    EXPECT_EQ(size5.stepped("2147483647", 1), "4");

    // A configuration missing from swb.ini leaves nothing to step through.
    const ChannelRange missing = ChannelRange::forConfigurationSize(1);
    EXPECT_FALSE(missing.canStep());
    EXPECT_EQ(missing.stepped("1", 1), "1");
    EXPECT_EQ(missing.stepped("1", -1), "1");
    EXPECT_TRUE(ChannelRange::forConfigurationSize(2).canStep());
    EXPECT_EQ(ChannelRange::forConfigurationSize(2).stepped("1", 1), "1");
}

} // namespace
