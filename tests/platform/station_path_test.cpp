// The station's data folder: where every program finds it, and which folders
// are refused rather than used.
#include "platform/station_path.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using kivotest::ScopedEnvironment;

// One row of the lookup test. A null pointer unsets its variable, while an empty string sets it to
// nothing; the two are kept apart because both must lead to the folder under HOME.
struct FolderCase {
    const char* name;
    const char* programFolder;  // nullptr: unset
    const char* dataHome;       // nullptr: unset
    const char* expected;
};

class StationFolderFrom : public ::testing::TestWithParam<FolderCase> {};

TEST_P(StationFolderFrom, Environment) {
    const FolderCase c = GetParam();
    // The expected folder depends on all three variables, so none is left to the machine running
    // the test. HOME is fixed so that the fallback rows can spell out a whole path.
    ScopedEnvironment programFolder("KIVO_PROGRAM_FOLDER"), dataHome("XDG_DATA_HOME"), home("HOME");
    home.set(QStringLiteral("/home/taro"));
    c.programFolder ? programFolder.set(QString::fromUtf8(c.programFolder)) : programFolder.unset();
    c.dataHome ? dataHome.set(QString::fromUtf8(c.dataHome)) : dataHome.unset();
    EXPECT_EQ(StationPath::stationFolder(), QString::fromUtf8(c.expected));
    // Holds for every row: wherever the environment points, the data must not land beside the
    // programs.
    EXPECT_NE(StationPath::stationFolder(), StationPath::binaryFolder());
}

// The override is taken as the folder itself: "/srv/kivo" wins over "/data" and gets no "kivomail"
// added, whereas "/data" becomes "/data/kivomail". A trailing slash never shows in the result, and
// an empty or relative data home counts as unset.
INSTANTIATE_TEST_SUITE_P(
    Cases, StationFolderFrom,
    ::testing::Values(
        FolderCase{"override", "/srv/kivo", "/data", "/srv/kivo"},
        FolderCase{"override_trailing_slash", "/srv/kivo/", nullptr, "/srv/kivo"},
        FolderCase{"data_home", nullptr, "/data", "/data/kivomail"},
        FolderCase{"data_home_trailing_slash", nullptr, "/data/", "/data/kivomail"},
        FolderCase{"no_data_home", nullptr, nullptr, "/home/taro/.local/share/kivomail"},
        FolderCase{"empty_data_home", nullptr, "", "/home/taro/.local/share/kivomail"},
        FolderCase{"relative_data_home_is_ignored", nullptr, "data", "/home/taro/.local/share/kivomail"}),
    [](const auto& info) { return std::string(info.param.name); });

// The data folder is <root>/data/kivomail; each case prepares what stands there.
struct PrepareCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(const QString& root, const QString& folder)> arrange;
    // A piece of the expected message, not the whole of it; the message must also contain the
    // folder's path.
    const char* refusal;  // nullptr: accepted
};

class StationFolderPrepare : public ::testing::TestWithParam<PrepareCase> {
protected:
    QTemporaryDir root;
    ScopedEnvironment programFolder{"KIVO_PROGRAM_FOLDER"};
    ScopedEnvironment dataHome{"XDG_DATA_HOME"};
};

// Uses lstat, so a link reports itself and not what it points to. The result carries the file type
// as well as the permissions, hence the 0777 masks in the callers; 0 means there is nothing at the
// path.
mode_t modeOf(const QString& path) {
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

TEST_P(StationFolderPrepare, MadePrivateOrRefused) {
    const PrepareCase c = GetParam();
    // The override would win over XDG_DATA_HOME and lead the test away from its temporary root.
    programFolder.unset();
    dataHome.set(root.path() + QStringLiteral("/data"));
    const QString folder = root.path() + QStringLiteral("/data/kivomail");
    c.arrange(root.path(), folder);
    // Taken after the case is arranged and before the call, so that a refusal can be shown to have
    // changed neither type nor permissions.
    const mode_t before = modeOf(folder);

    QString error;
    const bool accepted = StationPath::prepareStationFolder(&error);
    if (!c.refusal) {
        EXPECT_TRUE(accepted) << error.toStdString();
        EXPECT_TRUE(S_ISDIR(modeOf(folder)));
        EXPECT_EQ(modeOf(folder) & 0777, 0700u);
        return;
    }
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(error.contains(folder)) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.refusal))) << error.toStdString();
    EXPECT_EQ(modeOf(folder), before) << "a refused folder is left as it was";
}

// The mode is set by chmod because what mkpath makes depends on the umask. Only the last folder
// gets it; parents keep their default.
void makeFolder(const QString& path, mode_t mode) {
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), mode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StationFolderPrepare,
    ::testing::Values(
        PrepareCase{"missing_with_its_parent", [](const QString&, const QString&) {}, nullptr},
        PrepareCase{"private", [](const QString&, const QString& f) { makeFolder(f, 0700); }, nullptr},
        PrepareCase{"link", [](const QString& root, const QString& f) {
            // The target is private, so the link alone can be the reason for the refusal.
            makeFolder(root + QStringLiteral("/elsewhere"), 0700);
            QDir().mkpath(QFileInfo(f).path());
            QFile::link(root + QStringLiteral("/elsewhere"), f);
        }, "is a link"},
        PrepareCase{"open_to_others", [](const QString&, const QString& f) { makeFolder(f, 0755); }, "is open to others"},
        PrepareCase{"group_readable", [](const QString&, const QString& f) { makeFolder(f, 0740); }, "is open to others"},
        PrepareCase{"a_file", [](const QString& root, const QString& f) {
            // Neither a link nor a file can be made while its parent folder is missing.
            QDir().mkpath(QFileInfo(f).path());
            QFile file(f);
            // A failure here leaves only this lambda; the test body still goes on.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }, "is not a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StationFolderPrepare, MissingParentsAreMadePrivateToo) {
    QTemporaryDir root;
    ScopedEnvironment programFolder("KIVO_PROGRAM_FOLDER"), dataHome("XDG_DATA_HOME");
    programFolder.unset();
    // Neither "a" nor "b" exists yet, so three folders have to be made, "kivomail" being the last.
    dataHome.set(root.path() + QStringLiteral("/a/b"));
    QString error;
    ASSERT_TRUE(StationPath::prepareStationFolder(&error)) << error.toStdString();
    EXPECT_EQ(modeOf(root.path() + QStringLiteral("/a")) & 0777, 0700u);
    EXPECT_EQ(modeOf(root.path() + QStringLiteral("/a/b/kivomail")) & 0777, 0700u);
}

TEST(StationFolderPrepare, AnotherUsersFolderIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder away";
    QTemporaryDir root;
    ScopedEnvironment programFolder("KIVO_PROGRAM_FOLDER");
    const QString folder = root.path() + QStringLiteral("/theirs");
    // Private on purpose: with mode 0700 only the owner is left to object to.
    makeFolder(folder, 0700);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    programFolder.set(folder);
    QString error;
    EXPECT_FALSE(StationPath::prepareStationFolder(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("belongs to another user"))) << error.toStdString();
}

}  // namespace
