// PostPet folders read from files written by their layout, sound and damaged.
#include "maillib/import/postpet/postpet_mail.h"
#include "platform/cp932.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/text/md5.h"
#include "tests/maillib/import/outside_fixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace {

using outsidefixtures::Base64;
using outsidefixtures::FileBytes;
using outsidefixtures::Folder;
using outsidefixtures::ImportList;
using outsidefixtures::Manifest;

// A name absent from the manifest gives an empty object, not an error; its numbers then read as 0
// and its arrays as empty.
QJsonObject postpet(const char* name) { return Manifest().value(QStringLiteral("postpet")).toObject().value(QLatin1String(name)).toObject(); }
QString ppl(const char* name) { return Folder() + QLatin1String(name) + QLatin1String(".ppl"); }
QString ppm(const char* name) { return Folder() + QLatin1String(name) + QLatin1String(".ppm"); }

TEST(PostPetMail, FolderReadGivesARowPerReadableHeader) {
    // Stands first because Folder() may be empty, and ppl("sound") would then be the bare name
    // sound.ppl, looked up in the working folder.
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    ImportList list;
    // Sets a view mode before the read, which must leave the list in report view, as the last
    // check shows.
    list.setViewMode(0);
    const std::optional<int> count = PostPetMail::PostPetFolderRead(ppl("sound"), ppm("sound"), list);
    const QJsonObject expected = postpet("sound");
    ASSERT_TRUE(count.has_value());
    // The record without a header region and the one past the end count
    // but get no row.
    EXPECT_EQ(*count, expected.value(QStringLiteral("count")).toInt());
    const QJsonArray rows = expected.value(QStringLiteral("rows")).toArray();
    // Fatal on a mismatch, because the loop below uses the list's row numbers to index the
    // expected rows.
    ASSERT_EQ(list.rowCount(), rows.size());
    // Table rows count from 1 and the JSON array from 0, so table row 1 is compared with rows[0].
    for (int r = 1; r <= list.rowCount(); ++r) {
        const QJsonObject e = rows[r - 1].toObject();
        // Columns 25 and 27 hold the two paths and 29 to 32 the regions as decimal text. The
        // message path, header start, message start and message length are the values
        // PostPetMailSave takes to find the mail again.
        EXPECT_EQ(list.cell(r, 25), ppl("sound"));
        EXPECT_EQ(list.cell(r, 27), ppm("sound"));
        EXPECT_EQ(list.cell(r, 29), QString::number(e.value(QStringLiteral("headerStart")).toInt()));
        EXPECT_EQ(list.cell(r, 30), QString::number(e.value(QStringLiteral("headerLength")).toInt()));
        EXPECT_EQ(list.cell(r, 31), QString::number(e.value(QStringLiteral("messageStart")).toInt()));
        EXPECT_EQ(list.cell(r, 32), QString::number(e.value(QStringLiteral("messageLength")).toInt()));
        EXPECT_FALSE(list.isSelected(r));
        EXPECT_EQ(list.smallImage(r), AllDEF::ImageIndexGet(QStringLiteral("TEXT")));
    }
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(list.isEnabled());
    EXPECT_EQ(list.viewMode(), Table::kReportView);
}

// The mail columns come from the header region, as for any imported mail.
TEST(PostPetMail, RowsCarryTheHeaderSummary) {
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    ImportList list;
    PostPetMail::PostPetFolderRead(ppl("sound"), ppm("sound"), list);
    ASSERT_EQ(list.rowCount(), 2);
    const QByteArray header = Base64(postpet("sound").value(QStringLiteral("rows")).toArray()[0].toObject().value(QStringLiteral("header")));
    EXPECT_EQ(list.cell(1, 0), QString::fromUtf16(u"ひみつ"));
    EXPECT_EQ(list.cell(1, 2), QStringLiteral("momo@example.jp"));
    // The MD5 is taken over the decoded header text, not over its raw bytes, so a change in the
    // CP932 decoding changes this column as well.
    EXPECT_EQ(list.cell(1, 9), MD5::MD5TextGet(Cp932::decode(header)));
    EXPECT_EQ(list.cell(1, 10), QStringLiteral("PostPet v2.0"));
    // The blank before 12 belongs to the expected cell; a trimmed value fails here.
    EXPECT_EQ(list.cell(1, 23), QStringLiteral(" 12"));
    EXPECT_EQ(list.cell(2, 0), QStringLiteral("pet"));
    EXPECT_EQ(list.cell(2, 11), QStringLiteral("ppb1"));
    EXPECT_EQ(list.cell(2, 20), QStringLiteral("1"));
}

TEST(PostPetMail, ReadModesGiveRegionTextAndWholeMail) {
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    const QJsonObject e = postpet("sound").value(QStringLiteral("rows")).toArray()[0].toObject();
    QFile file(ppm("sound"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // No header length is passed to PostPetMailRead, though the manifest has one: mode 0 must
    // return exactly the header region from these three numbers.
    const qint64 h = e.value(QStringLiteral("headerStart")).toInt();
    const qint64 m = e.value(QStringLiteral("messageStart")).toInt();
    const qint64 n = e.value(QStringLiteral("messageLength")).toInt();
    const QByteArray header = Base64(e.value(QStringLiteral("header")));
    const QByteArray mail = Base64(e.value(QStringLiteral("mail")));
    EXPECT_EQ(PostPetMail::PostPetMailRead(file, 0, h, m, n), Cp932::decode(header));
    // The manifest's mail is the header bytes followed by the text, so slicing the header off
    // leaves what mode 1 must return.
    EXPECT_EQ(PostPetMail::PostPetMailRead(file, 1, h, m, n), Cp932::decode(mail.sliced(header.size())));
    // Without a boundary the whole mail is the header region and the text.
    EXPECT_EQ(PostPetMail::PostPetMailRead(file, 2, h, m, n), Cp932::decode(mail));
}

TEST(PostPetMail, RegionsOutsideTheFileReadAsNothing) {
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    QFile file(ppm("sound"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const qint64 size = file.size();
    // One call whose position, length or mode cannot be met. Positions near the end are derived
    // from the real size, so they stay out of range if the fixture grows: with 1000 bytes, "text
    // past the end" starts at 997 and asks for 10, which is 7 more than there are.
    struct Case {
        const char* what;
        int mode;
        qint64 header, message, length;
    };
    const Case cases[] = {
        {"header position 0", 0, 0, 10, 5},
        {"header after the message", 0, 20, 10, 5},
        {"header region past the end", 0, size - 2, size + 10, 5},
        {"text past the end", 1, 1, size - 3, 10},
        {"negative length", 1, 1, 10, -4},
        {"length beyond 32 bits", 1, 1, 10, qint64(1) << 40},
        {"whole mail with its text past the end", 2, 1, 10, size},
        {"unknown mode", 7, 1, 10, 5},
    };
    for (const Case& c : cases) {
        // A null and an empty QString compare equal, so either one passes as nothing.
        EXPECT_EQ(PostPetMail::PostPetMailRead(file, c.mode, c.header, c.message, c.length), QString()) << c.what;
    }
}

TEST(PostPetMail, SaveAddsTheTextPartUnderABoundary) {
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    const QJsonObject sound = postpet("sound");
    // This takes the second row, whose saved file gains a part header and boundary lines; the
    // first row, used in the next test, must be saved unchanged.
    const QJsonObject e = sound.value(QStringLiteral("rows")).toArray()[1].toObject();
    QTemporaryDir out;
    // The slash at the end matters to the check below, which expects the folder and the file name
    // joined as they are.
    const QString folder = out.path() + u'/';
    const QString path = PostPetMail::PostPetMailSave(ppm("sound"), e.value(QStringLiteral("headerStart")).toInt(),
                                                      e.value(QStringLiteral("messageStart")).toInt(),
                                                      e.value(QStringLiteral("messageLength")).toInt(), QStringLiteral("pet.eml"), folder);
    ASSERT_EQ(path, folder + QStringLiteral("pet.eml"));
    const QByteArray header = Base64(e.value(QStringLiteral("header")));
    // Only the text after the header is kept, because the part header has to go between the two.
    const QByteArray text = Base64(e.value(QStringLiteral("mail"))).sliced(header.size());
    // The boundary loses its backslash and double quote.
    const QByteArray b = "--" + sound.value(QStringLiteral("boundary")).toString().toLatin1();
    // With a boundary of abc the file is the header, the line --abc, the two part header lines, a
    // blank line, the text, a line break and --abc-- at the end. The text itself must pass through
    // unchanged.
    EXPECT_EQ(FileBytes(path), header + b + "\r\nContent-Type: text/plain; charset=iso-2022-jp\r\n"
                                                "Content-Transfer-Encoding: 7bit\r\n\r\n" +
                                   text + "\r\n" + b + "--\r\n");
}

TEST(PostPetMail, SaveKeepsEveryByteAndReplacesALongerFile) {
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    const QJsonObject e = postpet("sound").value(QStringLiteral("rows")).toArray()[0].toObject();
    QTemporaryDir out;
    const QString folder = out.path() + u'/';
    {
        // The file is closed at the end of this block, so its bytes are on disk before the save.
        // If the save overwrote only the beginning, the x bytes behind the mail would remain and
        // the comparison below would fail.
        QFile old(folder + QStringLiteral("mail.eml"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }
    const QString path = PostPetMail::PostPetMailSave(ppm("sound"), e.value(QStringLiteral("headerStart")).toInt(),
                                                      e.value(QStringLiteral("messageStart")).toInt(),
                                                      e.value(QStringLiteral("messageLength")).toInt(), QStringLiteral("mail.eml"), folder);
    ASSERT_FALSE(path.isEmpty());
    // The bytes are compared undecoded, so a save that passed through text and lost or changed a
    // byte would show.
    EXPECT_EQ(FileBytes(path), Base64(e.value(QStringLiteral("mail"))));
}

TEST(PostPetMail, SaveRefusesMissingFileEmptyNameAndEmptyMail) {
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    QTemporaryDir out;
    const QString folder = out.path() + u'/';
    EXPECT_EQ(PostPetMail::PostPetMailSave(Folder() + QStringLiteral("none.ppm"), 1, 2, 3, QStringLiteral("a"), folder), QString());
    EXPECT_EQ(PostPetMail::PostPetMailSave(ppm("sound"), 17, 30, 5, QString(), folder), QString());
    // Header and message both start at 17 and the text length is 0, which leaves no byte to save.
    EXPECT_EQ(PostPetMail::PostPetMailSave(ppm("sound"), 17, 17, 0, QStringLiteral("a"), folder), QString());
    // The first and the third call used this name; neither may leave even an empty file behind.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("a")));
}

// Each damaged chain ends by itself after the records before the damage;
// records sharing one message read it once.
TEST(PostPetMail, DamagedChainsEndQuietly) {
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    // Each name stands for a .ppl and .ppm pair and for a manifest entry with the count and rows
    // expected from it.
    for (const char* name : {"back", "loop", "past_end", "truncated", "other_magic", "shared"}) {
        ImportList list;
        const std::optional<int> count = PostPetMail::PostPetFolderRead(ppl(name), ppm(name), list);
        // Damage still yields a count. An empty optional is the answer to a missing .ppl file, as
        // the next test checks.
        ASSERT_TRUE(count.has_value()) << name;
        EXPECT_EQ(*count, postpet(name).value(QStringLiteral("count")).toInt()) << name;
        EXPECT_EQ(list.rowCount(), postpet(name).value(QStringLiteral("rows")).toArray().size()) << name;
    }
}

TEST(PostPetMail, MissingFilesGiveNoRows) {
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    ImportList list;
    EXPECT_FALSE(PostPetMail::PostPetFolderRead(Folder() + QStringLiteral("none.ppl"), ppm("sound"), list).has_value());
    // Without its message file every record counts, none gets a row.
    EXPECT_EQ(PostPetMail::PostPetFolderRead(ppl("sound"), Folder() + QStringLiteral("none.ppm"), list), 4);
    // The same .ppl gives two rows when sound.ppm is there, so the rows depend on the message file
    // and the count does not.
    EXPECT_EQ(list.rowCount(), 0);
    // Reading must not create the missing message file, as opening it for writing would.
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("none.ppm")));
}

}  // namespace
