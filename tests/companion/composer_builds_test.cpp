/*
 * Checks the caption made from the application's version, and the search for a window by the start
 * of its title on a hand-made list.
 */
#include "companion/composer_builds.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using X11Windows::TopWindow;

TEST(ComposerBuilds, TheVersionCaptionNamesThreeNumbers) {
    // The version is global to the process, so it is put back for the tests that follow.
    const QString saved = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("4.1.0"));
    EXPECT_EQ(ComposerBuilds::VersionCaption(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 4.1.0"));
    QCoreApplication::setApplicationVersion(saved);
}

TEST(ComposerBuilds, AWindowIsFoundByTheStartOfItsTitleBelowThenAbove) {
    X11Windows::WindowList list;
    list.windows = {
        {1, 0, QStringLiteral("PostPet above"), true},
        {2, 0, QStringLiteral("start"), false},
        {3, 0, QStringLiteral("My PostPet"), true},       // holds it further on: not found
        {4, 0, QString(), true},                          // no title
        {5, 0, QStringLiteral("postpet lower"), true},    // another case
        {6, 0, QStringLiteral("PostPet hidden"), false},  // hidden windows count
    };
    // Going down from 2, the windows 3, 4 and 5 do not match and 6 does.
    EXPECT_EQ(ComposerBuilds::WindowTitleFind(list, 2, QStringLiteral("PostPet")), 6u);
    EXPECT_EQ(ComposerBuilds::WindowTitleFind(list, 6, QStringLiteral("PostPet")), 1u) << "then the ones above";
    // Going up from the end of the list, 6 is met before 1.
    EXPECT_EQ(ComposerBuilds::WindowTitleFind(list, 99, QStringLiteral("PostPet")), 6u)
        << "an unlisted start stands below all";
    EXPECT_EQ(ComposerBuilds::WindowTitleFind(list, 2, QStringLiteral("Nothing")), 0u);
}

}  // namespace
