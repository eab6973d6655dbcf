// Registration of a folder of mails that Python's email package wrote,
// checked by Python: names are the digest of hashlib by the station's cut
// rule, index lines byte for byte; the packed box's archive read by lhasa (by its own
// name: "lha" is an alternative that may point at jlha).
#include "maillib/regist/mail_file_regist.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/support/outside_tool.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using kivotest::StationBoxes;

const QString kScript = QStringLiteral(KIVO_SOURCE_DIR "/tests/maillib/fixtures/regist_mails.py");

int registFile(StationBoxes& s, int box, const QString& path) {
    MailRegistRecord record;
    std::int32_t answer = 11;
    return MailModule::MailFileRegist(s.box(box), box, record, path, 0, -1, -1, QString(), answer);
}

TEST(RegistPython, NamesAndIndexLinesAgreeWithPython) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    StationBoxes s;
    const QString in = s.folder().file(QStringLiteral("in"));
    ASSERT_TRUE(kivotest::RunTool(QStringLiteral("python3"), {kScript, QStringLiteral("make"), in, QStringLiteral("60")}));
    const QStringList files = QDir(in).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 60);
    for (const QString& name : files) EXPECT_EQ(registFile(s, 0, in + u'/' + name), -1) << name.toStdString();
    EXPECT_EQ(s.box(0).rowCount(), 60);
    // A second registration of every stored mail (its header now complete)
    // is refused, wherever the file comes from.
    const QString again = s.folder().file(QStringLiteral("again/"));
    QDir().mkpath(again);
    for (const QString& name : QDir(MailBoxPath(0)).entryList({QStringLiteral("????????????????????????????????")})) {
        ASSERT_TRUE(QFile::copy(MailBoxPath(0) + name, again + name));
        EXPECT_EQ(registFile(s, 0, again + name), 0) << name.toStdString();
    }
    EXPECT_EQ(s.box(0).rowCount(), 60);

    const auto check = kivotest::RunTool(QStringLiteral("python3"), {kScript, QStringLiteral("check"), MailBoxPath(0)});
    ASSERT_TRUE(check);
    EXPECT_EQ(check->trimmed(), QByteArray("ok 60"));
}

// Both modes pack the mail as a member named by the MSID.
TEST(RegistPython, PackedBoxArchiveIsListedByLhasa) {
    KIVO_SKIP_WITHOUT_TOOL("lhasa");
    for (const bool copy : {true, false}) {
        StationBoxes s;
        s.folder().put(QStringLiteral("in/a.eml"), "From: a@example.jp\r\nSubject: x\r\n\r\nbody\r\n");
        MailRegistRecord record;
        std::int32_t answer = 11;
        ASSERT_EQ(MailModule::MailFileRegist(s.box(4), 4, record, s.folder().file(QStringLiteral("in/a.eml")), 0,
                                             copy ? -1 : 0, -1, QString(), answer),
                  -1);
        const QString archive = MailBoxPath(4) + record.MailId + QStringLiteral(".lzh");
        const auto listing = kivotest::RunTool(QStringLiteral("lhasa"), {QStringLiteral("l"), archive});
        ASSERT_TRUE(listing);
        const QByteArray member = record.MailId.toLatin1();
        EXPECT_TRUE(listing->contains(" 1 file")) << listing->toStdString();
        EXPECT_TRUE(listing->contains(member)) << listing->toStdString();
        EXPECT_EQ(QFile::exists(s.folder().file(QStringLiteral("in/a.eml"))), copy);
        EXPECT_EQ(s.box(4).cell(1, 9), record.MailId);
    }
}

}  // namespace
