// Source folders of other mail clients, their folder lists and the display
// names of "folders.nch".
#include "foundation/tables/table.h"
#include "maillib/import/import_folders.h"
#include "maillib/import/outlook/folder_names.h"
#include "maillib/import/outside_file_reader.h"
#include "platform/registry_store.h"
#include "tests/maillib/import/outside_fixtures.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace {

using outsidefixtures::Folder;
using outsidefixtures::Manifest;

QString text(const char16_t* s) { return QString::fromUtf16(s); }

// Writes a file and sets its modification time.
void makeFile(const QString& path, const QByteArray& bytes, const QDateTime& time = QDateTime()) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // The bytes must be written out before the time is set; a write at closing would put the
    // modification time back to now and upset the tests that sort by date.
    f.flush();
    if (time.isValid()) {
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }
}

// The copy gets a time of its own, so one fixture can stand for several folders of different age.
// A failed ASSERT ends only this helper, not the test that called it.
void copyFixture(const QString& name, const QString& target, const QDateTime& time) {
    QFile source(Folder() + name);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    makeFile(target, source.readAll(), time);
}

TEST(ImportFolders, SourceFoldersPerKind) {
    // ImportFolderSet returns the number of source folders and keeps the list in the module, where
    // the calls below read it until the next set. Folders and patterns run in parallel, so PostPet
    // has its pattern twice, once for receiving and once for sending.
    EXPECT_EQ(MailModule::ImportFolderSet(1, QStringLiteral("/pp/PostPet")), 2);
    EXPECT_EQ(MailModule::ImportFolders(),
              QStringList({text(u"/pp/PostPet/受信フォルダ/"), text(u"/pp/PostPet/送信フォルダ/")}));
    EXPECT_EQ(MailModule::ImportIndexPatterns(), QStringList({"*.ppl", "*.ppl"}));
    EXPECT_EQ(MailModule::ImportMessagePatterns(), QStringList({"*.ppm", "*.ppm"}));

    // The store folder the user chose.
    EXPECT_EQ(MailModule::ImportFolderSet(0, QStringLiteral("/home/u/oe")), 1);
    // The final slash is added to the chosen folder, since file names are later appended to it
    // directly.
    EXPECT_EQ(MailModule::ImportFolders(), QStringList({"/home/u/oe/"}));
    EXPECT_EQ(MailModule::ImportIndexPatterns(), QStringList({"*.dbx"}));

    // Kinds other than 0 and 1 have no source folders and give a count of 0.
    EXPECT_EQ(MailModule::ImportFolderSet(2, QStringLiteral("/x")), 0);
    EXPECT_EQ(MailModule::ImportFolderSet(-1, QStringLiteral("/x")), 0);
}

// The registry is filled step by step, and every stage builds on the one before. The empty case
// has to run before the first write, and "Start As" comes last because it hides the default
// identity from then on.
TEST(ImportFolders, OutlookStoreFromTheIdentityInTheRegistry) {
    using namespace RegistryStore;
    // Nothing registered: the store is only the root.
    EXPECT_EQ(MailModule::ImportFolderSet(0, QString()), 1);
    EXPECT_EQ(MailModule::ImportFolders(), QStringList({"/"}));

    kivotest::ScopedEnvironment home("KIVO_TEST_STORE");
    home.set(QStringLiteral("/home/u/wine"));
    const QString id = QStringLiteral("{1234}");
    const QString key = QStringLiteral("Identities\\") + id + QStringLiteral("\\Software\\Microsoft\\Outlook Express\\5.0");
    ASSERT_TRUE(WriteValue(kCurrentUser, QStringLiteral("Identities"), QStringLiteral("Default User ID"), TextValue(id)));
    // A value of the expanding type has its known variables replaced, and an unknown one stays as
    // written. Backslashes become slashes: "%KIVO_TEST_STORE%\Store%UNKNOWN_VAR%" ends as
    // "/home/u/wine/Store%UNKNOWN_VAR%/".
    ASSERT_TRUE(WriteValue(kCurrentUser, key, QStringLiteral("Store Root"),
                           TextValue(QStringLiteral("%KIVO_TEST_STORE%\\Store%UNKNOWN_VAR%"), kExpandText)));
    EXPECT_EQ(MailModule::ImportFolderSet(0, QString()), 1);
    EXPECT_EQ(MailModule::ImportFolders(), QStringList({"/home/u/wine/Store%UNKNOWN_VAR%/"}));

    // "Start As" comes before the default identity; a plain text is not expanded.
    ASSERT_TRUE(WriteValue(kCurrentUser, QStringLiteral("Identities"), QStringLiteral("Start As"),
                           TextValue(QStringLiteral("{9}"))));
    // This value has the plain text type, so the variable name stays in the path although the
    // variable is still set at this point.
    ASSERT_TRUE(WriteValue(kCurrentUser, QStringLiteral("Identities\\{9}\\Software\\Microsoft\\Outlook Express\\5.0"),
                           QStringLiteral("Store Root"), TextValue(QStringLiteral("/st/%KIVO_TEST_STORE%"))));
    EXPECT_EQ(MailModule::ImportFolderSet(0, QString()), 1);
    EXPECT_EQ(MailModule::ImportFolders(), QStringList({"/st/%KIVO_TEST_STORE%/"}));
}

TEST(ImportFolders, OutlookStoreListsFolderFilesWithDisplayNames) {
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    QTemporaryDir store;
    const QString folder = store.path() + u'/';
    const QDateTime older = QDateTime::fromString(QStringLiteral("2020-05-01T10:00:00"), Qt::ISODate);
    const QDateTime newer = QDateTime::fromString(QStringLiteral("2021-06-02T11:30:15"), Qt::ISODate);
    copyFixture(QStringLiteral("Inbox.dbx"), folder + QStringLiteral("Inbox.dbx"), older);
    copyFixture(QStringLiteral("Inbox.dbx"), folder + QStringLiteral("Sent Items.dbx"), newer);
    // This file matches "*.dbx" but must not show up as a mail folder. Three such files lie in the
    // store and two rows are expected, so it is left out in spite of its capital extension.
    copyFixture(QStringLiteral("Inbox.dbx"), folder + QStringLiteral("Folders.DBX"), newer);
    copyFixture(QStringLiteral("folders.nch"), folder + QStringLiteral("Folders.nch"), older);
    makeFile(folder + QStringLiteral("notes.txt"), "x");

    ASSERT_EQ(MailModule::ImportFolderSet(0, folder), 1);
    Table table;
    // The folders come from the ImportFolderSet call before; the last argument says how many of
    // them to list. Data rows count from 1 and columns from 0. Column 3 holds the index file,
    // column 4 the message file and column 5 the position of the source folder. An Outlook store
    // keeps index and messages in one file, so columns 3 and 4 are equal.
    MailModule::ImportFolderListSet(0, table, 1);
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.columnCount(), 6);
    // Newest first, display names from the store's folder list.
    EXPECT_EQ(table.cell(1, 0), text(u"送信済みアイテム"));
    EXPECT_EQ(table.cell(1, 1), QStringLiteral("2021/06/02 11:30:15"));
    EXPECT_EQ(table.cell(1, 3), folder + QStringLiteral("Sent Items.dbx"));
    EXPECT_EQ(table.cell(1, 4), folder + QStringLiteral("Sent Items.dbx"));
    EXPECT_EQ(table.cell(1, 5), QStringLiteral("0"));
    EXPECT_EQ(table.cell(2, 0), text(u"受信トレイ"));
    EXPECT_EQ(table.cell(2, 1), QStringLiteral("2020/05/01 10:00:00"));
    EXPECT_TRUE(table.isSelected(1));

    // Without the folder list the rows keep their file names.
    QFile::remove(folder + QStringLiteral("Folders.nch"));
    // The same table is filled again and still has two rows: the call replaces the old rows
    // instead of adding to them.
    MailModule::ImportFolderListSet(0, table, 1);
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.cell(1, 0), QStringLiteral("Sent Items"));
    EXPECT_EQ(table.cell(2, 0), QStringLiteral("Inbox"));
}

TEST(ImportFolders, PostPetFoldersFindMessageFilesByTheirFirstTwoLetters) {
    QTemporaryDir base;
    const QString folder = base.path() + u'/';
    const QString receive = folder + text(u"受信フォルダ/");
    const QString send = folder + text(u"送信フォルダ/");
    ASSERT_TRUE(QDir().mkpath(receive));
    ASSERT_TRUE(QDir().mkpath(send));
    const QDateTime t1 = QDateTime::fromString(QStringLiteral("2022-01-01T00:00:00"), Qt::ISODate);
    const QDateTime t2 = QDateTime::fromString(QStringLiteral("2023-01-01T00:00:00"), Qt::ISODate);
    // Index and message file belong together by their first two letters within one folder:
    // "05sent.PPL" finds "05zz.ppm" although the rest differs. The times are set on the message
    // files only, because the date column is taken from them. "02lost.ppl" has no partner on
    // purpose.
    makeFile(receive + QStringLiteral("01mail.ppl"), "i");
    makeFile(receive + QStringLiteral("01mail.ppm"), "m", t1);
    makeFile(receive + QStringLiteral("02lost.ppl"), "i");
    makeFile(send + QStringLiteral("05sent.PPL"), "i");
    makeFile(send + QStringLiteral("05zz.ppm"), "m", t2);

    ASSERT_EQ(MailModule::ImportFolderSet(1, base.path()), 2);
    Table table;
    MailModule::ImportFolderListSet(1, table, 2);
    // The rows of both folders are sorted as one list: 05sent from 2023, then 01mail from 2022,
    // and last 02lost, which has no date. Column 5 tells the folders apart, 0 for receiving and 1
    // for sending.
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.cell(1, 0), QStringLiteral("05sent"));
    EXPECT_EQ(table.cell(1, 3), send + QStringLiteral("05sent.PPL"));
    EXPECT_EQ(table.cell(1, 4), send + QStringLiteral("05zz.ppm"));
    EXPECT_EQ(table.cell(1, 5), QStringLiteral("1"));
    EXPECT_EQ(table.cell(2, 0), QStringLiteral("01mail"));
    EXPECT_EQ(table.cell(2, 4), receive + QStringLiteral("01mail.ppm"));
    EXPECT_EQ(table.cell(2, 5), QStringLiteral("0"));
    // No message file: no path and no date.
    EXPECT_EQ(table.cell(3, 0), QStringLiteral("02lost"));
    EXPECT_EQ(table.cell(3, 4), QString());
    EXPECT_EQ(table.cell(3, 1), QString());

    // A count of 1 lists the receive folder alone.
    MailModule::ImportFolderListSet(1, table, 1);
    // The two rows are 01mail and 02lost; the row of the send folder from the call before is gone.
    EXPECT_EQ(table.rowCount(), 2);
}

TEST(ImportFolders, MessageFileOfAnIndexFile) {
    QTemporaryDir base;
    const QString folder = base.path() + u'/';
    makeFile(folder + QStringLiteral("Inbox.mbx"), "m");
    // Brackets form a character set in a file name pattern. This name must be found as it is
    // spelled.
    makeFile(folder + QStringLiteral("[a]#1.mbx"), "m");
    makeFile(folder + QStringLiteral("ab.ppm"), "m");
    struct Case {
        int kind;
        QString index;
        QString expected;
    };
    // Kind 0 looks for the same base name with the ending ".mbx". When no file fits, the result is
    // the folder with its slash, not an empty string, so a caller cannot test for emptiness alone.
    // An empty result comes from a name too short to cut: "ab.ppl" has 6 characters, fewer than
    // the 7 that kind 1 takes off.
    const Case cases[] = {
        {0, folder + QStringLiteral("Inbox.idx"), folder + QStringLiteral("Inbox.mbx")},
        {0, folder + QStringLiteral("[a]#1.idx"), folder + QStringLiteral("[a]#1.mbx")},
        {0, folder + QStringLiteral("Other.idx"), folder},
        // kind 1 takes off 7 characters: "abcd.ppl" -> "a" + "*.ppm".
        {1, folder + QStringLiteral("abcd.ppl"), folder + QStringLiteral("ab.ppm")},
        {1, folder + QStringLiteral("xbcd.ppl"), folder},
        {0, QStringLiteral("a.b"), QString()},
        {1, QStringLiteral("ab.ppl"), QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(MailModule::ImportMsgFileGet(c.kind, c.index), c.expected) << qPrintable(c.index);
}

// Sound, cyclic, self-pointing, past the end, truncated: each chain ends by
// itself with the records before the damage.
TEST(FolderNames, ChainsEndQuietly) {
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    const QJsonObject nch = Manifest().value(QStringLiteral("nch")).toObject();
    const std::pair<const char*, const char*> files[] = {
        {"sound", "folders.nch"}, {"cycle", "cycle.nch"},         {"self", "self.nch"},
        {"past_end", "past_end.nch"}, {"truncated", "truncated.nch"}, {"first_past_end", "first_past_end.nch"},
    };
    for (const auto& [key, file] : files) {
        QFile f(Folder() + QLatin1String(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        OutsideFileReader reader(f);
        const std::vector<NchFolderName> names = NchFolderNamesRead(reader);
        const QJsonArray expected = nch.value(QLatin1String(key)).toArray();
        // The sizes must agree before the loop indexes both lists. A mismatch ends the whole test,
        // so the files after it are not checked in that run.
        ASSERT_EQ(names.size(), static_cast<std::size_t>(expected.size())) << file;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const QJsonArray pair = expected[qsizetype(i)].toArray();
            EXPECT_EQ(names[i].displayName, pair[0].toString()) << file << " " << i;
            EXPECT_EQ(names[i].fileName, pair[1].toString()) << file << " " << i;
        }
    }
}

TEST(FolderNames, OnlyRecordsWithBothNamesRenameRows) {
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    Table table;
    // The names to be replaced are in column 0, so the column has to exist before the rows are
    // added.
    table.addColumn(QStringLiteral("name"));
    for (const char* name : {"Drafts", "outbox", "Unlisted"}) table.addRow(QLatin1String(name));
    MailModule::FolderNameFileRead(table, Folder() + QStringLiteral("folders.nch"));
    EXPECT_EQ(table.cell(1, 0), QStringLiteral("Drafts"));       // no display name in the file
    EXPECT_EQ(table.cell(2, 0), QStringLiteral("Outbox name"));  // letter case does not count
    EXPECT_EQ(table.cell(3, 0), QStringLiteral("Unlisted"));
    // A missing file changes nothing: row 2 keeps the name that the first call gave it and does
    // not fall back to "outbox".
    MailModule::FolderNameFileRead(table, Folder() + QStringLiteral("none.nch"));
    EXPECT_EQ(table.cell(2, 0), QStringLiteral("Outbox name"));
}

}  // namespace
