/*
 * Checks that an exception thrown by guarded code ends as a recorded error message instead of
 * reaching the caller. guarded() runs a callable at once, guard() wraps one to be called later as
 * a slot, and a RecordingMessageSink on the stack catches what would be shown. The caption is the
 * application title, which outlives a test, so the test that sets it puts the empty title back.
 */
#include "common/core/AppError.h"
#include "common/core/ApplicationTitle.h"
#include "common/ErrorHandler.h"
#include "common/RecordingMessageSink.h"

#include <gtest/gtest.h>

using common::RecordingMessageSink;

TEST(ApplicationTitle, DerivedFromExecutableName)
{
    EXPECT_EQ(common::titleFromExecutablePath("/opt/x/traceread"), "Traceread");
    EXPECT_EQ(common::titleFromExecutablePath("C:/Prog/DOSIMIX.EXE"), "Dosimix");
    EXPECT_EQ(common::titleFromExecutablePath("/a/b/dosiMix.bin"), "Dosimix");
}

TEST(ErrorHandler, ShowsMessageWithFullStopUnderApplicationTitle)
{
    RecordingMessageSink sink;
    common::setApplicationTitle("Instrument SetUp");

    common::guarded([] { throw common::AppError("'abc' is not a valid floating point value"); });
    // This text has its full stop already and must not get a second one.
    common::guarded([] { throw std::runtime_error("Already stopped."); });
    bool ranAfterwards = false;
    // Reached because guarded() lets neither exception out; a callable that throws nothing adds no
    // message, so the count stays at 2.
    common::guarded([&] { ranAfterwards = true; });

    ASSERT_EQ(sink.messages().size(), 2);
    EXPECT_EQ(sink.messages()[0].kind, RecordingMessageSink::Kind::Error);
    EXPECT_EQ(sink.messages()[0].caption, "Instrument SetUp");
    EXPECT_EQ(sink.messages()[0].text, "'abc' is not a valid floating point value.");
    EXPECT_EQ(sink.messages()[1].text, "Already stopped.");
    EXPECT_TRUE(ranAfterwards);
    common::setApplicationTitle(QString());
}

TEST(ErrorHandler, GuardAdaptsSignalArguments)
{
    RecordingMessageSink sink;
    auto handler = common::guard([] { throw common::AppError("x"); });
    handler(true, 3); // a slot receiving signal arguments it ignores
    ASSERT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(sink.messages()[0].text, "x.");
}
