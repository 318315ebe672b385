/*
 * Checks how ChartPicture picks a format from a filter or a file name, completes a path with a
 * suffix and bounds a picture's size, all by plain calls without a window.
 */
#include "core/ChartPicture.h"

#include <gtest/gtest.h>

namespace {

using Format = ChartPictureFormat;

TEST(ChartPicture, FormatFollowsTheFilterOrTheNamesEnding)
{
#ifdef WITHOUT_QT_SVG
    // A build without Qt's SVG module offers no SVG drawing.
    EXPECT_EQ(ChartPicture::fileFilter(), "PNG image (*.png);;PDF document (*.pdf)");
    EXPECT_EQ(ChartPicture::formatOfFilter("SVG drawing (*.svg)"), std::nullopt);
#else
    EXPECT_EQ(ChartPicture::fileFilter(), "PNG image (*.png);;PDF document (*.pdf);;SVG drawing (*.svg)");
#endif
    EXPECT_EQ(ChartPicture::formatOfFilter("PDF document (*.pdf)"), Format::Pdf);
    EXPECT_EQ(ChartPicture::formatOfFilter("All files (*)"), std::nullopt);

    // Upper and lower case count the same, and a bare "png" without a dot is a name, not an
    // ending.
    const std::pair<const char *, std::optional<Format>> names[] = {
        {"/tmp/run.png", Format::Png}, {"/tmp/run.PDF", Format::Pdf}, {"run.Svg", Format::Svg},
        {"run.12", std::nullopt},      {"run", std::nullopt},          {"png", std::nullopt},
    };
    for (const auto &[name, format] : names)
        EXPECT_EQ(ChartPicture::formatOfPath(QString::fromLatin1(name)), format) << name;

    // An unknown ending is kept and the suffix added after it, so "run.12" loses nothing.
    EXPECT_EQ(ChartPicture::pathWithSuffix("/tmp/run.12", Format::Svg), "/tmp/run.12.svg");
    EXPECT_EQ(ChartPicture::pathWithSuffix("/tmp/run.SVG", Format::Svg), "/tmp/run.SVG");
}

TEST(ChartPicture, SidesStayBetween50And8000Pixels)
{
    // Each side is bounded by itself, so the proportions may change.
    EXPECT_EQ(ChartPicture::boundedSize(QSize(10, 9000)), QSize(50, 8000));
    EXPECT_EQ(ChartPicture::boundedSize(QSize(1024, 768)), QSize(1024, 768));
    EXPECT_EQ(ChartPicture::boundedSize(QSize(-1, -1)), QSize(50, 50));
}

} // namespace
