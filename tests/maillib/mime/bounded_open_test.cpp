// A companion's open of a mail: the longest mail it opens, looked at before
// the mail is read, and a decoding that is no longer wanted stopping between
// the mail's parts.
#include "maillib/lha/lha_crc16.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "tests/maillib/mime/opened_mail.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QtEndian>

#include <functional>

namespace {

using mimetest::OpenedMail;
using MailEasyOutModule::MailViewRecord;

// A small bound of the test's own, handed over through the view, so that mails on either side of
// it stay cheap to make.
constexpr qint64 kBound = 4096;
const QString kName = QStringLiteral("0123456789abcdef0123456789abcdef");

// A plain text mail of exactly `length` bytes.
QByteArray mailOfLength(qint64 length) {
    // The headers and the blank line take 42 bytes and the closing line end 2, so a mail of 4096
    // bytes gets 4052 letters of filler. The length asked for must be at least 44.
    QByteArray mail = "From: taro@example.jp\r\nSubject: padded\r\n\r\n";
    mail += QByteArray(length - mail.size() - 2, 'x') + "\r\n";
    return mail;
}

// The mail packed as the packed box keeps it, its header made to claim
// that it unpacks to `claimed` bytes (the header's own check made good).
QByteArray packedClaiming(const kivotest::TempProgramFolder& folder, qint64 claimed) {
    // The mail packed is 1000 bytes long whatever is claimed. Only a claim of 1000 therefore gives
    // an archive that unpacks as its header says; a failure on the way returns empty bytes.
    folder.put(QStringLiteral("pack/") + kName, mailOfLength(1000));
    const QString base = folder.file(QStringLiteral("pack/packed"));
    if (MailEasyOutModule::LzhPack(0, folder.file(QStringLiteral("pack/") + kName), base, 0, QStringLiteral(".lzh")) != -1)
        return {};
    QFile file(base + QStringLiteral(".lzh"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray archive = file.readAll();
    constexpr int kOriginalLengthAt = 11, kHeaderCrcAt = 27;
    // The header starts with its own total length in two bytes, which marks off the bytes that the
    // check covers.
    const int headerSize = qFromLittleEndian<quint16>(archive.constData());
    qToLittleEndian(quint32(claimed), archive.data() + kOriginalLengthAt);
    // The check is calculated with its own field set to zero, so the field is cleared first. The
    // new length must already be in place by then, or the check would not match it.
    qToLittleEndian(quint16(0), archive.data() + kHeaderCrcAt);
    qToLittleEndian(LhaCrc16::update(0, QByteArrayView(archive).first(headerSize)), archive.data() + kHeaderCrcAt);
    return archive;
}

// Sets the length without writing data, so even a gigabyte takes next to no time or disk space on
// file systems that support sparse files.
bool sparse(const QString& path, qint64 length) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(length);
}

// Each case places one mail and states what opening it must give. The bound itself is still
// allowed, so the pairs of cases sit at 4096 and 4097 bytes.
TEST(BoundedOpen, AMailLongerThanTheBoundIsRefusedBeforeItIsRead) {
    struct Case {
        const char* name;
        // Makes the mail under the folder; its path.
        std::function<QString(const kivotest::TempProgramFolder&)> make;
        int result;
        // The length that broke the bound, or 0 where the mail is opened.
        qint64 tooLarge;
    };
    const Case cases[] = {
        {"a mail of the bound's length",
         [](const kivotest::TempProgramFolder& f) {
             f.put(QStringLiteral("受信/") + kName, mailOfLength(kBound));
             return f.file(QStringLiteral("受信/") + kName);
         },
         -1, 0},
        {"a mail a byte longer",
         [](const kivotest::TempProgramFolder& f) {
             f.put(QStringLiteral("受信/") + kName, mailOfLength(kBound + 1));
             return f.file(QStringLiteral("受信/") + kName);
         },
         0, kBound + 1},
        {"a sparse gigabyte",
         [](const kivotest::TempProgramFolder& f) {
             QDir().mkpath(f.file(QStringLiteral("受信")));
             // An empty path tells the test that the file could not be made, which stops it before
             // the open.
             return sparse(f.file(QStringLiteral("受信/") + kName), qint64(1) << 30) ? f.file(QStringLiteral("受信/") + kName)
                                                                                    : QString();
         },
         0, qint64(1) << 30},
        {"packed mail within the bound",
         [](const kivotest::TempProgramFolder& f) {
             f.put(QStringLiteral("圧縮/") + kName + QStringLiteral(".lzh"), packedClaiming(f, 1000));
             return f.file(QStringLiteral("圧縮/") + kName + QStringLiteral(".lzh"));
         },
         -1, 0},
        {"packed mail that unpacks to a byte more than the bound",
         [](const kivotest::TempProgramFolder& f) {
             // The content is still 1000 bytes, so refusing it with 4097 shows that the length is
             // taken from the header before anything is unpacked.
             f.put(QStringLiteral("圧縮/") + kName + QStringLiteral(".lzh"), packedClaiming(f, kBound + 1));
             return f.file(QStringLiteral("圧縮/") + kName + QStringLiteral(".lzh"));
         },
         0, kBound + 1},
        {"an archive longer than the bound",
         [](const kivotest::TempProgramFolder& f) {
             QDir().mkpath(f.file(QStringLiteral("圧縮")));
             const QString path = f.file(QStringLiteral("圧縮/") + kName + QStringLiteral(".lzh"));
             // The file is no real archive. Its own size is already over the bound and is the
             // number reported.
             return sparse(path, kBound + 1) ? path : QString();
         },
         0, kBound + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, because the mails share one name and leftovers in WORK would
        // spoil the checks.
        kivotest::TempProgramFolder folder;
        const QString path = c.make(folder);
        ASSERT_FALSE(path.isEmpty());
        // The callback sets the bound on the view before the open starts.
        const OpenedMail opened =
            mimetest::OpenMailFile(path, [](MailViewRecord& view) { view.MostBytes = kBound; });
        EXPECT_EQ(opened.result, c.result);
        EXPECT_EQ(opened.view.TooLargeBytes, c.tooLarge);
        EXPECT_EQ(opened.txtExists, c.result == -1);
        // What follows concerns refused mails only; an opened one has no length to tell.
        if (c.tooLarge == 0) continue;
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("WORK/") + kName))) << "nothing unpacked";
        const QString notice = MailEasyOutModule::MailTooLargeNotice(opened.view);
        // The notice must say that the mail is too large and name its file, so that the user can
        // find it.
        EXPECT_TRUE(notice.contains(QStringLiteral("大きすぎる"))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(path)) << notice.toStdString();
    }
}

// The decoding is asked between the mail's parts whether it is still wanted:
// once it is not, it stops there, fails, and leaves no display file that a
// later open would take for the whole mail.
TEST(BoundedOpen, ACancelStopsTheDecodingBetweenPartsAndLeavesNoDisplayFiles) {
    QByteArray mail = "From: taro@example.jp\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n";
    // Each body has no line end of its own, as the CRLF before a delimiter belongs to the
    // delimiter. That is why the decoded parts follow each other without a break in the last
    // check.
    for (int i = 1; i <= 6; ++i) mail += "--b\r\nContent-Type: text/plain\r\n\r\npart " + QByteArray::number(i) + "\r\n";
    mail += "--b--\r\n";
    kivotest::TempProgramFolder folder;
    folder.put(QStringLiteral("受信/") + kName, mail);
    int asked = 0;
    const OpenedMail opened = mimetest::OpenMailFile(folder.file(QStringLiteral("受信/") + kName), [&](MailViewRecord& view) {
        // Says no twice and yes from the third time on. The count then shows whether decoding went
        // on asking after the yes.
        view.Cancelled = [&] { return ++asked >= 3; };
    });
    EXPECT_EQ(opened.result, 0);
    EXPECT_EQ(asked, 3) << "nothing decoded after the cancel";
    EXPECT_FALSE(opened.txtExists);

    // Opens the same mail in the same folder without a cancel. Text left from the first attempt
    // would show up here as a shortened result.
    const OpenedMail again = mimetest::OpenMailFile(folder.file(QStringLiteral("受信/") + kName));
    EXPECT_EQ(again.result, -1);
    EXPECT_EQ(again.txt, "part 1part 2part 3part 4part 5part 6") << "decoded anew, whole";
}

}  // namespace
