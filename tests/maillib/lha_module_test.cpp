// The packed-mail operations: results, delete flags, listing, adding to an
// archive, and bad archives, which fail whole and write nothing outside the
// target folder.
#include "lha_samples.h"
#include "maillib/lha/lha_crc16.h"
#include "maillib/lha/lha_member_writer.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "platform/cp932.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

using MailEasyOutModule::LzhExtract;
using MailEasyOutModule::LzhFileListGet;
using MailEasyOutModule::LzhPack;
using lhasample::caseName;
using lhasample::namesIn;

const QString kLzh = QStringLiteral(".lzh");

// The time is fixed so that the bytes do not change from run to run; several tests cut or alter an
// archive at a set offset.
QByteArray member(const QByteArray& name, const QByteArray& data) {
    return LhaMemberWriter::memberBytes(name, data, 1700000000);
}

QByteArray archiveOf(const QByteArray& members) { return members + LhaMemberWriter::kArchiveEnd; }

// A level-0 member, stored as it is, whose header may claim other lengths or
// another method than the data has.
QByteArray levelZero(const QByteArray& name, const QByteArray& data, qint64 length = -1, qint64 packed = -1,
                     const QByteArray& method = "-lh0-") {
    // Writes the lowest byte first, so 0x5A8E0000 becomes 00 00 8E 5A.
    auto le32 = [](qint64 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    // The CRC is that of the real data even when the header claims another length, so a false
    // length is the one thing wrong with the member.
    const quint16 crc = LhaCrc16::update(0, data);
    // A length of -1 stands for the true size. The body is 22 bytes plus the name, and its size
    // must fit the single byte put in front of it, so a name can have at most 233 bytes; the
    // 200-byte name in a later test gives 222.
    QByteArray body = method + le32(packed < 0 ? data.size() : packed) + le32(length < 0 ? data.size() : length) +
                      le32(0x5A8E0000) + QByteArray("\x20\x00", 2) + static_cast<char>(name.size()) + name +
                      static_cast<char>(crc & 0xFF) + static_cast<char>(crc >> 8);
    // The header checksum is the sum of the body's bytes modulo 256, without the size byte and the
    // checksum itself. Going through unsigned char keeps bytes above 0x7F from being subtracted.
    unsigned sum = 0;
    for (char c : body) sum += static_cast<unsigned char>(c);
    return static_cast<char>(body.size()) + QByteArray(1, static_cast<char>(sum & 0xFF)) + body + data;
}

// Called once to build an archive and again to check what came out, so equal arguments must give
// equal text.
QByteArray mailData() { return lhasample::mailText(50000, 11); }
QByteArray good() { return archiveOf(member("mail.eml", mailData())); }

// extractResult is -1 for success and 0 for failure. Listing is judged apart from extraction
// because it can succeed where unpacking fails, as with a flipped data byte. The archive is a
// function, not bytes, since an absolute name can be formed only once the test has its folder.
struct BadCase {
    const char* label;
    QByteArray (*archive)(const QByteArray& root);  // root: the test's folder, for absolute names
    int extractResult;
    bool listed;                        // the listing still reports mail.eml / the reduced name
    QList<QByteArray> written;          // what the target folder holds afterwards
};

// Damage must leave nothing in the target: in "second member cut" first.txt is sound, yet no file
// may remain. A name with folders, by contrast, is no failure but is reduced to its last part, so
// ../../mail.eml becomes mail.eml. Where that last part is "..", no usable name is left and the
// extraction fails.
QList<BadCase> badCases() {
    return {
        {"cut in the first header", [](const QByteArray&) { return good().left(12); }, 0, false, {}},
        {"cut in the data", [](const QByteArray&) { return good().left(good().size() / 2); }, 0, false, {}},
        {"flipped data byte",
         [](const QByteArray&) {
             QByteArray a = good();
             // XOR with a nonzero value changes the byte whatever it was. The header stays as it
             // is, which is why the name is still listed while the extraction gives 0.
             a[200] = static_cast<char>(a[200] ^ 0x55);
             return a;
         },
         0, true, {}},
        {"second member cut",
         [](const QByteArray&) { return member("first.txt", "first") + member("mail.eml", mailData()).left(300); },
         0, false, {}},
        {"header claims a longer member",
         [](const QByteArray&) { return archiveOf(levelZero("mail.eml", "0123456789", 20)); }, 0, true, {}},
        {"header claims a shorter member",
         [](const QByteArray&) { return archiveOf(levelZero("mail.eml", "0123456789", 5)); }, 0, true, {}},
        {"packed length beyond the archive",
         [](const QByteArray&) { return archiveOf(levelZero("mail.eml", "0123456789", -1, 5000)); }, 0, false, {}},
        {"unknown method",
         [](const QByteArray&) { return archiveOf(levelZero("mail.eml", "0123456789", -1, -1, "-zz9-")); }, 0, false,
         {}},
        {"end mark missing", [](const QByteArray&) { return good().chopped(1); }, -1, true, {"mail.eml"}},
        {"name with folders",
         [](const QByteArray&) { return archiveOf(levelZero("sub/dir/mail.eml", "0123456789")); }, -1, true,
         {"mail.eml"}},
        {"name climbing out", [](const QByteArray&) { return archiveOf(levelZero("../../mail.eml", "0123456789")); },
         -1, true, {"mail.eml"}},
        {"name climbing out with backslashes",
         [](const QByteArray&) { return archiveOf(levelZero("..\\..\\mail.eml", "0123456789")); }, -1, true,
         {"mail.eml"}},
        {"absolute name",
         [](const QByteArray& root) { return archiveOf(levelZero(root + "outside/mail.eml", "0123456789")); }, -1,
         true, {"mail.eml"}},
        {"name that is only dot dot", [](const QByteArray&) { return archiveOf(levelZero("..", "0123456789")); }, 0,
         false, {}},
        {"name ending in dot dot", [](const QByteArray&) { return archiveOf(levelZero("sub/..", "0123456789")); },
         0, false, {}},
    };
}

class BadArchive : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadArchive, FailsWholeOrReducesTheNameAndWritesOnlyIntoTarget) {
    const BadCase& c = GetParam();
    kivotest::TempProgramFolder folder;
    folder.put(QStringLiteral("arc.lzh"), c.archive(folder.path().toUtf8()));
    const QString archive = folder.file(QStringLiteral("arc.lzh"));
    const QString target = folder.file(QStringLiteral("target"));

    // The entry put in beforehand shows that listing appends to the list, and that a failed
    // listing leaves it as it was.
    QStringList list{QStringLiteral("kept")};
    const QString listed = LzhFileListGet(0, archive, QStringLiteral("T/"), -1, list);
    EXPECT_EQ(listed, c.listed ? QStringLiteral("T/mail.eml") : QString());
    const QStringList expectedList = c.listed ? QStringList{QStringLiteral("kept"), QStringLiteral("T/mail.eml")}
                                              : QStringList{QStringLiteral("kept")};
    EXPECT_EQ(list, expectedList);

    // The head the receive reads of a packed mail: nothing unless the member unpacks sound.
    const QByteArray head = MailEasyOutModule::LzhMemberHead(archive, QStringLiteral("mail.eml"), 4, 1 << 20);

    // The delete flag of -1 asks for the archive to be removed, which may happen only after
    // success.
    EXPECT_EQ(LzhExtract(0, archive, target, -1, kLzh), c.extractResult);
    EXPECT_EQ(namesIn(target), c.written);
    // For the small members the head is 0123, the first four of their ten bytes. A member that
    // fails to extract must give no head at all, not the part that could be unpacked.
    EXPECT_EQ(head, c.extractResult == -1 ? folder.get(QStringLiteral("target/mail.eml")).left(4) : QByteArray());
    // The target folder is expected even after a failure, then empty. A name that climbed out
    // would show up as a further entry here.
    const QList<QByteArray> rootAfter =
        c.extractResult == -1 ? QList<QByteArray>{"target"} : QList<QByteArray>{"arc.lzh", "target"};
    EXPECT_EQ(namesIn(folder.path()), rootAfter) << "nothing but the target may appear beside the archive";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadArchive, ::testing::ValuesIn(badCases()),
                         [](const auto& info) { return caseName(info.param.label); });

// GoogleTest builds a new fixture object for each test, so no test sees files left by another.
class MailEasyOut : public ::testing::Test {
protected:
    QString path(const char* relative) const { return folder_.file(QString::fromUtf8(relative)); }
    kivotest::TempProgramFolder folder_;
};

// deleteFlag -1 asks for the packed file to be removed and 0 keeps it; result is -1 for success
// and 0 for failure.
struct PackCase {
    const char* label;
    bool fileExists;
    const char* kind;
    int deleteFlag;
    int result;
    bool fileRemains;
};

class PackResult : public MailEasyOut, public ::testing::WithParamInterface<PackCase> {};

TEST_P(PackResult, ResultArchiveAndDeleteFlag) {
    const PackCase& c = GetParam();
    if (c.fileExists) folder_.put(QStringLiteral("box/m.eml"), "mail");
    // Made in the missing-file case too, so that the failure there comes from the file and not
    // from an absent folder.
    QDir().mkpath(path("box"));
    EXPECT_EQ(LzhPack(0, path("box/m.eml"), path("box/m"), c.deleteFlag, QString::fromLatin1(c.kind)), c.result);
    EXPECT_EQ(QFile::exists(path("box/m.eml")), c.fileRemains);
    // The archive is passed without its ending and the kind is appended: box/m with .lzh gives
    // box/m.lzh. A refused kind must not leave a file under that name.
    EXPECT_EQ(QFile::exists(path("box/m") + QString::fromLatin1(c.kind)), c.result == -1);
}

// The kind is matched with its case, so .LZH is refused like .zip. A refusal keeps the mail file
// in spite of the delete flag, since nothing else holds its text.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackResult,
    ::testing::Values(PackCase{"packed and deleted", true, ".lzh", -1, -1, false},
                      PackCase{"packed and kept", true, ".lzh", 0, -1, true},
                      PackCase{"zip is not supported", true, ".zip", -1, 0, true},
                      PackCase{"other kind", true, ".LZH", -1, 0, true},
                      PackCase{"missing file", false, ".lzh", -1, 0, false}),
    [](const auto& info) { return caseName(info.param.label); });

// Here archiveRemains tells whether the archive outlives the call; deleteFlag and result have the
// same meaning as for packing.
struct ExtractCase {
    const char* label;
    bool damaged;
    const char* kind;
    int deleteFlag;
    int result;
    bool archiveRemains;
};

class ExtractResult : public MailEasyOut, public ::testing::WithParamInterface<ExtractCase> {};

TEST_P(ExtractResult, ResultAndDeleteFlag) {
    const ExtractCase& c = GetParam();
    folder_.put(QStringLiteral("m.lzh"), c.damaged ? good().left(100) : good());
    EXPECT_EQ(LzhExtract(0, path("m.lzh"), path("WORK"), c.deleteFlag, QString::fromLatin1(c.kind)), c.result);
    // A damaged archive or an unsupported kind keeps the archive even with delete flag -1, because
    // the mail has not been written anywhere else.
    EXPECT_EQ(QFile::exists(path("m.lzh")), c.archiveRemains);
    EXPECT_EQ(folder_.get(QStringLiteral("WORK/mail.eml")), c.result == -1 ? mailData() : QByteArray());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractResult,
    ::testing::Values(ExtractCase{"kept", false, ".lzh", 0, -1, true},
                      ExtractCase{"deleted", false, ".lzh", -1, -1, false},
                      ExtractCase{"damaged is kept", true, ".lzh", -1, 0, true},
                      ExtractCase{"zip is not supported", false, ".zip", -1, 0, true}),
    [](const auto& info) { return caseName(info.param.label); });

// The head of one member, read in memory from an archive of bounded length
// whose member unpacks to a bounded length as well.
TEST_F(MailEasyOut, MemberHeadIsReadOnlyWithinItsBounds) {
    const QByteArray data = mailData();
    folder_.put(QStringLiteral("m.lzh"), archiveOf(member("a.txt", "A") + member("mail.eml", data)));
    const qint64 archiveBytes = QFileInfo(path("m.lzh")).size();
    // Needed for the bounds below to test one thing at a time. With a bound of data.size() - 1 the
    // archive itself still fits, so the refusal can come only from the unpacked length of
    // mail.eml.
    ASSERT_LT(archiveBytes, data.size());
    // headBytes is how much of the member is wanted, and mostBytes limits both the archive file
    // and the unpacked member. The case of the too long archive asks for the one-byte a.txt, so
    // there the archive's own length is what exceeds the bound.
    struct Case {
        const char* label;
        const char* name;
        qint64 headBytes;
        qint64 mostBytes;
        QByteArray head;
    };
    const Case cases[] = {
        {"its head", "mail.eml", 100, data.size(), data.left(100)},
        {"a member shorter than the head", "a.txt", 100, data.size(), "A"},
        {"no member of the name", "b.txt", 100, data.size(), {}},
        {"an archive longer than the bound", "a.txt", 100, archiveBytes - 1, {}},
        {"a member unpacking past the bound", "mail.eml", 100, data.size() - 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailEasyOutModule::LzhMemberHead(path("m.lzh"), QString::fromLatin1(c.name), c.headBytes, c.mostBytes),
                  c.head)
            << c.label;
    // A folder carrying an archive's name must be answered like an unreadable archive, with no
    // bytes.
    QDir().mkpath(path("folder.lzh"));
    EXPECT_EQ(MailEasyOutModule::LzhMemberHead(path("folder.lzh"), QStringLiteral("mail.eml"), 100, data.size()),
              QByteArray());
}

TEST_F(MailEasyOut, ExtractingAMissingArchiveFails) {
    EXPECT_EQ(LzhExtract(0, path("none.lzh"), path("WORK"), 0, kLzh), 0);
}

TEST_F(MailEasyOut, ListingFirstOrAll) {
    folder_.put(QStringLiteral("m.lzh"), archiveOf(member("a.txt", "A") + member("b.txt", "B")));
    QStringList list{QStringLiteral("x")};
    // Flag 0 returns the first name and leaves the list alone. Flag -1 appends every name and
    // returns the last one, so the same archive gives P/a.txt here and P/b.txt below.
    EXPECT_EQ(LzhFileListGet(0, path("m.lzh"), QStringLiteral("P/"), 0, list), QStringLiteral("P/a.txt"));
    EXPECT_EQ(list, QStringList{QStringLiteral("x")});
    EXPECT_EQ(LzhFileListGet(0, path("m.lzh"), QStringLiteral("P/"), -1, list), QStringLiteral("P/b.txt"));
    EXPECT_EQ(list, (QStringList{QStringLiteral("x"), QStringLiteral("P/a.txt"), QStringLiteral("P/b.txt")}));
}

TEST_F(MailEasyOut, ListingNothing) {
    // A single zero byte is the end mark alone, an archive without members. It lists as nothing,
    // just like a missing file.
    folder_.put(QStringLiteral("empty.lzh"), QByteArray(1, '\0'));
    QStringList list;
    EXPECT_EQ(LzhFileListGet(0, path("empty.lzh"), QStringLiteral("P/"), -1, list), QString());
    EXPECT_EQ(LzhFileListGet(0, path("none.lzh"), QStringLiteral("P/"), -1, list), QString());
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(MailEasyOut, PackingAddsToAnArchiveAndReplacesTheSameName) {
    folder_.put(QStringLiteral("a.txt"), "first A");
    folder_.put(QStringLiteral("b.txt"), "B");
    ASSERT_EQ(LzhPack(0, path("a.txt"), path("m"), 0, kLzh), -1);
    ASSERT_EQ(LzhPack(0, path("b.txt"), path("m"), 0, kLzh), -1);
    // Same name with new content, so the third packing has to replace a member and not add a
    // second a.txt.
    folder_.put(QStringLiteral("a.txt"), "second A");
    ASSERT_EQ(LzhPack(0, path("a.txt"), path("m"), 0, kLzh), -1);

    QStringList list;
    LzhFileListGet(0, path("m.lzh"), QString(), -1, list);
    // Replacing drops the old member and puts the new one at the end, so a.txt now follows b.txt
    // although it was packed first.
    EXPECT_EQ(list, (QStringList{QStringLiteral("b.txt"), QStringLiteral("a.txt")}));
    ASSERT_EQ(LzhExtract(0, path("m.lzh"), path("out"), 0, kLzh), -1);
    EXPECT_EQ(folder_.get(QStringLiteral("out/a.txt")), "second A");
    EXPECT_EQ(folder_.get(QStringLiteral("out/b.txt")), "B");
}

TEST_F(MailEasyOut, PackingIntoADamagedArchiveFailsAndKeepsIt) {
    folder_.put(QStringLiteral("a.txt"), "A");
    const QByteArray damaged = good().left(40);
    folder_.put(QStringLiteral("m.lzh"), damaged);
    // The delete flag is -1, yet a.txt must survive because it was not packed. The damaged archive
    // must also stay byte for byte, since rewriting it could lose what is still readable in it.
    EXPECT_EQ(LzhPack(0, path("a.txt"), path("m"), -1, kLzh), 0);
    EXPECT_EQ(folder_.get(QStringLiteral("m.lzh")), damaged);
    EXPECT_TRUE(QFile::exists(path("a.txt")));
}

TEST_F(MailEasyOut, ExtractingReplacesAFileAndALinkItselfNotWhereItPoints) {
    folder_.put(QStringLiteral("m.lzh"), archiveOf(member("a.txt", "new A") + member("b.txt", "new B")));
    folder_.put(QStringLiteral("WORK/a.txt"), "old A");
    folder_.put(QStringLiteral("outside.txt"), "outside");
    // The link sits where b.txt will be extracted. Opening it for writing would follow it and
    // overwrite outside.txt, so the link has to be replaced. The WORK folder exists already
    // through the old a.txt; symlink would not create it.
    ASSERT_EQ(::symlink(path("outside.txt").toUtf8().constData(), path("WORK/b.txt").toUtf8().constData()), 0);

    ASSERT_EQ(LzhExtract(0, path("m.lzh"), path("WORK"), 0, kLzh), -1);
    EXPECT_EQ(folder_.get(QStringLiteral("WORK/a.txt")), "new A");
    EXPECT_EQ(folder_.get(QStringLiteral("WORK/b.txt")), "new B");
    EXPECT_FALSE(QFileInfo(path("WORK/b.txt")).isSymLink());
    EXPECT_EQ(folder_.get(QStringLiteral("outside.txt")), "outside");
}

TEST_F(MailEasyOut, ANameTooLongForTheFileSystemIsCutOnACharacterBoundary) {
    // 100 kanji: 200 bytes in the archive, 300 in UTF-8 on disk.
    const QString stored = QString(100, u'漢');
    // A file name on the usual Linux file systems holds at most 255 bytes, and this character
    // takes 3 in UTF-8, so 85 of them fill it exactly. The listing must give the same shortened
    // name as the extraction, or the caller would look for a file that is not there.
    const QString cut = QString(85, u'漢');
    folder_.put(QStringLiteral("m.lzh"), archiveOf(levelZero(Cp932::encode(stored), "long")));
    QStringList list;
    EXPECT_EQ(LzhFileListGet(0, path("m.lzh"), QString(), -1, list), cut);
    ASSERT_EQ(LzhExtract(0, path("m.lzh"), path("out"), 0, kLzh), -1);
    EXPECT_EQ(folder_.get(QStringLiteral("out/") + cut), "long");
}

TEST_F(MailEasyOut, FoldersStoredByJlhaAreDropped) {
    folder_.put(QStringLiteral("src/sub/dir/f.txt"), "in a folder");
    if (!lhasample::installed(QStringLiteral("jlha"))) GTEST_SKIP() << "jlha (package jlha-utils) is not installed";
    // jlha runs inside src and gets a relative path, so the stored name carries the folders
    // sub/dir, which listing and extraction then have to drop.
    ASSERT_TRUE(lhasample::run(QStringLiteral("jlha"),
                               {QStringLiteral("a"), path("m.lzh"), QStringLiteral("sub/dir/f.txt")}, path("src")))
        << "jlha failed";
    QStringList list;
    EXPECT_EQ(LzhFileListGet(0, path("m.lzh"), QStringLiteral("P/"), -1, list), QStringLiteral("P/f.txt"));
    ASSERT_EQ(LzhExtract(0, path("m.lzh"), path("out"), 0, kLzh), -1);
    EXPECT_EQ(namesIn(path("out")), QList<QByteArray>{"f.txt"});
    EXPECT_EQ(folder_.get(QStringLiteral("out/f.txt")), "in a folder");
}

}  // namespace
