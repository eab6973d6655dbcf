/*
 * Checks that HeldFolder answers for the disk as it is now, not as it was at an earlier question.
 * Each case of the table prepares a folder, asks about box/mail, changes the tree from outside and
 * asks the same object again; refresh() comes before each round of questions. The cases change the
 * file itself, its box, a folder reached through a link, or the held folder above them. A separate
 * test puts a folder in the file's place.
 */
#include "platform/held_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <unistd.h>

namespace {

QString at(const QDir& root, const char* relative) { return root.filePath(QString::fromUtf8(relative)); }

void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// A change made by some other hand after the holder has answered once
// about "box/mail": the next answer must see it.
struct ChangeCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores
    // and must be unique in the table.
    const char* name;
    std::function<void(const QDir&)> before;  // the folder as first asked
    std::function<void(const QDir&)> change;
    bool expected;
};

class HeldFolderChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(HeldFolderChanges, NextAnswerSeesTheChange) {
    const ChangeCase& c = GetParam();
    QTemporaryDir dir;
    // One level below the temporary folder, so that HeldFolderSwapped can rename it to station-old
    // and the leftovers are still removed with dir.
    const QDir root(dir.path() + QStringLiteral("/station"));
    ASSERT_TRUE(QDir().mkpath(root.path()));
    c.before(root);
    HeldFolder held;
    ASSERT_TRUE(held.refresh(root.path() + u'/'));
    const bool first = held.hasRegularFile(QStringLiteral("box/mail"));
    EXPECT_EQ(first, !c.expected) << "the case must change the answer";
    c.change(root);
    ASSERT_TRUE(held.refresh(root.path() + u'/'));
    EXPECT_EQ(held.hasRegularFile(QStringLiteral("box/mail")), c.expected);
    EXPECT_FALSE(held.hasRegularFile(QStringLiteral("box/other")));
}

const auto withBox = [](const QDir& root) { ASSERT_TRUE(root.mkdir(QStringLiteral("box"))); };
const auto withMail = [](const QDir& root) {
    withBox(root);
    touch(at(root, "box/mail"));
};

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldFolderChanges,
    ::testing::Values(
        ChangeCase{"Created", withBox, [](const QDir& r) { touch(at(r, "box/mail")); }, true},
        ChangeCase{"Deleted", withMail, [](const QDir& r) { ASSERT_TRUE(QFile::remove(at(r, "box/mail"))); },
                   false},
        ChangeCase{"MovedIn",
                   [](const QDir& r) {
                       withBox(r);
                       touch(at(r, "elsewhere"));
                   },
                   [](const QDir& r) { ASSERT_TRUE(QFile::rename(at(r, "elsewhere"), at(r, "box/mail"))); },
                   true},
        ChangeCase{"MovedOut", withMail,
                   [](const QDir& r) { ASSERT_TRUE(QFile::rename(at(r, "box/mail"), at(r, "elsewhere"))); },
                   false},
        ChangeCase{"HardLinked",
                   [](const QDir& r) {
                       withBox(r);
                       touch(at(r, "elsewhere"));
                   },
                   [](const QDir& r) {
                       // A hard link gives an existing file a second name: box gains an entry
                       // although no content is written.
                       ASSERT_EQ(::link(QFile::encodeName(at(r, "elsewhere")).constData(),
                                        QFile::encodeName(at(r, "box/mail")).constData()),
                                 0);
                   },
                   true},
        ChangeCase{"BoxReplaced", withBox,
                   [](const QDir& r) {
                       // The new folder gets its mail before it takes the name box, so the old box
                       // receives no new entry; the name merely leads to another folder.
                       // QDir::rename is not const, hence the copies of r.
                       ASSERT_TRUE(r.mkdir(QStringLiteral("new")));
                       touch(at(r, "new/mail"));
                       ASSERT_TRUE(QDir(r).rename(QStringLiteral("box"), QStringLiteral("old")));
                       ASSERT_TRUE(QDir(r).rename(QStringLiteral("new"), QStringLiteral("box")));
                   },
                   true},
        ChangeCase{"BoxMadeLater", [](const QDir&) {}, withMail, true},
        ChangeCase{"BoxIsALink",
                   [](const QDir& r) {
                       // The file will appear in real, and neither the link nor the held folder
                       // changes with it.
                       ASSERT_TRUE(r.mkdir(QStringLiteral("real")));
                       ASSERT_TRUE(QFile::link(at(r, "real"), at(r, "box")));
                   },
                   [](const QDir& r) { touch(at(r, "real/mail")); }, true},
        ChangeCase{"HeldFolderSwapped", withBox,
                   [](const QDir& r) {
                       // The path stays the same string but names a new folder afterwards; a
                       // holder that clung to the old one would go on looking into station-old.
                       const QString path = r.path();
                       ASSERT_TRUE(QDir().rename(path, path + QStringLiteral("-old")));
                       ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/box")));
                       touch(path + QStringLiteral("/box/mail"));
                   },
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder of that name is no mail file.
TEST(HeldFolder, FolderIsNoRegularFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("box/mail"))));
    HeldFolder held;
    ASSERT_TRUE(held.refresh(dir.path() + u'/'));
    EXPECT_FALSE(held.hasRegularFile(QStringLiteral("box/mail")));
}

}  // namespace
