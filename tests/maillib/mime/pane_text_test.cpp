// The lengths the panes tell in MB: rounded up, so that a page just over the
// HTML view's bound never reads as the bound itself.
#include "maillib/mime/pane_text.h"

#include <gtest/gtest.h>

namespace {

using namespace MailEasyOutModule;

TEST(PaneText, ALengthInMegabytesIsRoundedUpToAHundredth) {
    constexpr qint64 kMB = qint64(1) << 20;
    const struct {
        qint64 bytes;
        const char* told;
    } cases[] = {
        {0, "0"},
        {1, "0.01"},
        {kMostShownPageBytes, "0.5"},
        {kMostShownPageBytes + 1, "0.51"},
        {kMB * 51 / 100, "0.51"},
        {3 * kMB, "3"},
        {3 * kMB + 1, "3.01"},
        {44 * kMB + kMB / 4, "44.25"},
    };
    for (const auto& c : cases) EXPECT_EQ(MegabytesUp(c.bytes), QLatin1String(c.told)) << c.bytes;
}

TEST(PaneText, APageJustOverTheBoundIsToldLongerThanIt) {
    const QString note = PageTooLongNote(kMostShownPageBytes + 1);
    EXPECT_TRUE(note.contains(QStringLiteral("（0.51 MB）"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("0.5 MB までのページです"))) << note.toStdString();
}

}  // namespace
