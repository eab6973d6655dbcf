/*
 * Checks how the table of known mail programs is filled from a mailer.inf file, and how that file
 * comes into being. For a missing file, MailerInfLoad must leave both the file and
 * KnownMailerTable with the built-in rows; a present file is read and left as it is. The table and
 * KnownMailerCount are shared by the tests, so a load has to replace what an earlier one left. The
 * files themselves live in a temporary folder per test.
 */
#include "maillib/headers/known_mailers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace MailBaseModule;

// Compared byte for byte, quotes and CRLF included. The tests below also name the count of 12 and
// some rows by index, so a row added or moved here means changing them too.
const QByteArray kBuiltInFile = "\"0\",\"msimn.exe\",\"Outlook\"\r\n"
                                "\"1\",\"PostPet.exe\",\"PostPet(\"\r\n"
                                "\"1\",\"PostPet20.exe\",\"PostPet(\"\r\n"
                                "\"0\",\"almail.exe\",\"AL-Mail\"\r\n"
                                "\"0\",\"Rebecca.EXE\",\"Becky!\"\r\n"
                                "\"0\",\"thunderbird\",\"Thunderbird\"\r\n"
                                "\"0\",\"evolution\",\"Evolution\"\r\n"
                                "\"0\",\"claws-mail\",\"Claws Mail\"\r\n"
                                "\"0\",\"sylpheed\",\"Sylpheed\"\r\n"
                                "\"0\",\"kmail\",\"KMail\"\r\n"
                                "\"0\",\"geary\",\"Geary\"\r\n"
                                "\"0\",\"mutt\",\"Mutt\"\r\n";

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A fatal assertion leaves only this helper, not the calling test, and it requires a function
    // returning void.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(MailerInfLoad, MissingFileGetsTheBuiltInRows) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mailer.inf"));
    MailerInfLoad(path);
    EXPECT_EQ(readAll(path), kBuiltInFile);
    ASSERT_EQ(KnownMailerCount, 12);
    EXPECT_EQ(KnownMailerTable[1].kind, QStringLiteral("1"));
    EXPECT_EQ(KnownMailerTable[4].program, QStringLiteral("Rebecca.EXE"));
    EXPECT_EQ(KnownMailerTable[4].titlePart, QStringLiteral("Becky!"));

    // Loaded again from the file it wrote.
    MailerInfLoad(path);
    EXPECT_EQ(KnownMailerCount, 12);
    EXPECT_EQ(KnownMailerTable[2].program, QStringLiteral("PostPet20.exe"));
}

TEST(MailerInfLoad, UnwritableFileStillGivesTheBuiltInRows) {
    QTemporaryDir dir;
    // A missing parent folder makes the write fail whatever rights the user has.
    const QString path = dir.filePath(QStringLiteral("no-such-folder/mailer.inf"));
    MailerInfLoad(path);
    EXPECT_EQ(KnownMailerCount, 12);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(MailerInfLoad, RecordsOfTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mailer.inf"));
    // count is the number of rows expected and last the three fields of the final one. Unquoted
    // fields lose their outer blanks but keep inner ones. A quote left open before a comma takes
    // the comma into the field, giving "unclosed.exe," and an empty title. The bytes 82 A0 are one
    // CP932 character.
    struct Case {
        QByteArray file;
        int count;
        const char16_t* last[3];
    } cases[] = {
        {"\"0\",\"a.exe\",\"A\"\r\n\"1\",\"b.exe\",\"B(\"\r\n\"0\",\"c.exe\",\"C\"\r\n", 3, {u"0", u"c.exe", u"C"}},
        {"0, plain.exe , Title With Blanks\r\n", 1, {u"0", u"plain.exe", u"Title With Blanks"}},
        {"\"0\",\"a,b.exe\",\"T\"\n\r\n\"1\",\"x\"\r\n", 2, {u"1", u"x", u""}},   // LF lines, a short record
        {"\"0\",\"unclosed.exe,\"T\"\r\n", 1, {u"0", u"unclosed.exe,", u""}},
        {"\x82\xa0", 1, {u"あ", u"", u""}},
        {"\r\n", 0, {u"", u"", u""}},
    };
    for (const Case& c : cases) {
        writeFile(path, c.file);
        MailerInfLoad(path);
        EXPECT_EQ(KnownMailerCount, c.count) << c.file.constData();
        // Without rows the index count - 1 below would be -1.
        if (c.count == 0) continue;
        const KnownMailerRow& row = KnownMailerTable[c.count - 1];
        EXPECT_EQ(row.kind, QString::fromUtf16(c.last[0])) << c.file.constData();
        EXPECT_EQ(row.program, QString::fromUtf16(c.last[1])) << c.file.constData();
        EXPECT_EQ(row.titlePart, QString::fromUtf16(c.last[2])) << c.file.constData();
        EXPECT_EQ(readAll(path), c.file);  // a present file is never rewritten
    }
}

TEST(MailerInfLoad, AtMostTheTableSize) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mailer.inf"));
    QByteArray file;
    for (int i = 0; i < 20; ++i) file += "\"0\",\"m" + QByteArray::number(i) + ".exe\",\"T\"\r\n";
    writeFile(path, file);
    MailerInfLoad(path);
    // Twenty records, m0 to m19, are offered. With m15 in the last row, the first sixteen were
    // kept and m16 to m19 dropped.
    EXPECT_EQ(KnownMailerCount, kKnownMailerRows);
    EXPECT_EQ(KnownMailerTable[kKnownMailerRows - 1].program, QStringLiteral("m15.exe"));
}

TEST(MailerInfDefaultWrite, WritesOnlyAMissingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mailer.inf"));
    // -1 is the answer both when the file is written and when it already exists; 0 means it could
    // not be written.
    EXPECT_EQ(MailerInfDefaultWrite(path), -1);
    EXPECT_EQ(readAll(path), kBuiltInFile);
    writeFile(path, "\"0\",\"mine.exe\",\"Mine\"\r\n");
    EXPECT_EQ(MailerInfDefaultWrite(path), -1);
    EXPECT_EQ(readAll(path), QByteArray("\"0\",\"mine.exe\",\"Mine\"\r\n"));
    EXPECT_EQ(MailerInfDefaultWrite(dir.filePath(QStringLiteral("none/mailer.inf"))), 0);
}

}  // namespace
