// Import of what other programs made: archives of several members packed by
// Debian's jlha (and by our own packer beside it), and a mail file nkf wrote
// in ISO-2022-JP.
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table_registry.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "store/import/mail_file_import.h"
#include "tests/store/import_station.h"
#include "tests/support/outside_tool.h"

#include <gtest/gtest.h>

namespace {

using kivotest::ImportStation;

// Round trips between the mail import and files that other programs made. A test writes mails into
// the station's folder, packs or converts them with an outside tool, hands the result to
// MailFileImport, and then compares the returned count with the rows the box now holds. The
// archive tests also check that WORK is empty afterwards. The station has to exist first, because
// its folder supplies the paths for the mails, the archive and the import.
const QString kPeerSender = QStringLiteral("friend@elsewhere.example.com");

// The name becomes the suffix of the test, so it must be unique and hold only characters gtest
// accepts in test names. The box is both the target of the import and the one read back.
struct ArchiveImportCase {
    const char* name;
    bool byJlha;  // else by our own packer
    int box;
};

class ImportFromJlha : public ::testing::TestWithParam<ArchiveImportCase> {};

TEST_P(ImportFromJlha, EveryMemberBecomesAMailAndTheArchiveStays) {
    const ArchiveImportCase& c = GetParam();
    if (c.byJlha) KIVO_SKIP_WITHOUT_TOOL("jlha");
    ImportStation s;
    QStringList members;
    // The subject repeats the file name, so each title in the box tells which member it came from.
    for (const char* name : {"one", "two", "three"})
        members << s.mailFile(QStringLiteral("src/") + QString::fromLatin1(name) + QStringLiteral(".eml"), kPeerSender,
                              QString::fromLatin1(name));
    const QString archive = s.boxes.folder().file(QStringLiteral("in/mails.lzh"));
    if (c.byJlha) {
        // Given with their folders, which the archive keeps and the import drops.
        ASSERT_TRUE(kivotest::RunTool(QStringLiteral("jlha"), QStringList{QStringLiteral("a"), archive} + members));
    } else {
        // The packer adds one member per call and takes the ending separately: chopped(4) turns
        // "in/mails.lzh" into "in/mails". The later count of 3 holds only if repeated calls add to
        // the same archive.
        for (const QString& member : members)
            ASSERT_EQ(MailEasyOutModule::LzhPack(0, member, archive.chopped(4), 0, QStringLiteral(".lzh")), -1);
    }

    // The result counts mails, not files: one archive path gives 3.
    EXPECT_EQ(MailImport::MailFileImport(c.box, archive, -1, -1, 0), 3);

    // Sorted before comparing, so the order in which members are unpacked does not matter.
    QStringList titles = ImportStation::titles(s.boxes.box(c.box));
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("one"), QStringLiteral("three"), QStringLiteral("two")}));
    EXPECT_TRUE(QFile::exists(archive));
    EXPECT_EQ(s.saves, 1);
    EXPECT_EQ(ImportStation::workEntries(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Boxes, ImportFromJlha,
                         ::testing::Values(ArchiveImportCase{"JlhaIntoReceived", true, MailBoxes::kReceived},
                                           ArchiveImportCase{"JlhaIntoMemo", true, MailBoxes::kMemo},
                                           ArchiveImportCase{"OursIntoReceived", false, MailBoxes::kReceived},
                                           ArchiveImportCase{"OursIntoMemo", false, MailBoxes::kMemo}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two members of one name from different folders of the archive are two
// mails: neither replaces the other on the way in.
TEST(ImportFromJlhaFolders, MembersOfOneNameInTwoFoldersAreBothImported) {
    KIVO_SKIP_WITHOUT_TOOL("jlha");
    ImportStation s;
    const QStringList members = {s.mailFile(QStringLiteral("src/a/mail.eml"), kPeerSender, QStringLiteral("from a")),
                                 s.mailFile(QStringLiteral("src/b/mail.eml"), kPeerSender, QStringLiteral("from b"))};
    const QString archive = s.boxes.folder().file(QStringLiteral("in/mails.lzh"));
    ASSERT_TRUE(kivotest::RunTool(QStringLiteral("jlha"), QStringList{QStringLiteral("a"), archive} + members));

    // Were the second mail.eml to overwrite the first while unpacking, the two different subjects
    // would show which one was lost.
    EXPECT_EQ(MailImport::MailFileImport(MailBoxes::kReceived, archive, -1, -1, 0), 2);

    QStringList titles = ImportStation::titles(s.boxes.box(MailBoxes::kReceived));
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("from a"), QStringLiteral("from b")}));
    EXPECT_EQ(ImportStation::workEntries(), QStringList());
}

TEST(ImportFromNkf, AnIso2022JpMailIsStoredAsItsBytesWithItsTitleRead) {
    KIVO_SKIP_WITHOUT_TOOL("nkf");
    ImportStation s;
    const QByteArray text = "From: friend@elsewhere.example.com\nTo: family@example.jp\nSubject: 家族の写真\n"
                            "Date: Tue, 1 Dec 2026 10:00:00 +0900\n\n週末の写真を送ります。\n";
    // nkf reads UTF-8 with bare line feeds and gives ISO-2022-JP (-j) with CRLF line ends (-Lw).
    const auto jis = kivotest::RunTool(QStringLiteral("nkf"), {QStringLiteral("-j"), QStringLiteral("-Lw")}, text);
    ASSERT_TRUE(jis.has_value());
    // ESC $ B switches to the Japanese character set. Without this check, text left unconverted
    // could still pass the title test.
    ASSERT_TRUE(jis->contains("\x1b$B"));
    s.boxes.folder().put(QStringLiteral("in/jis.eml"), *jis);

    EXPECT_EQ(MailImport::MailFileImport(MailBoxes::kReceived, s.boxes.folder().file(QStringLiteral("in/jis.eml")), -1,
                                         -1, 0),
              1);

    Table& received = s.boxes.box(MailBoxes::kReceived);
    ASSERT_EQ(received.rowCount(), 1);
    EXPECT_EQ(received.cell(1, MailRow::kTitle), QStringLiteral("家族の写真"));
    // The message id cell is also the name of the stored file in the box's folder.
    QFile stored(MailBoxPath(MailBoxes::kReceived) + received.cell(1, MailRow::kMessageId));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // Compares the end only, so lines put in front are allowed, but the original bytes must follow
    // unchanged.
    EXPECT_TRUE(stored.readAll().endsWith(*jis));
}

}  // namespace
