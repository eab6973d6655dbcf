// Packs a 20 MB mailbox of everyday Japanese and English mail with our
// writer beside jlha (package jlha-utils) packing it, and extracts our
// archive beside lhasa extracting it, in the same run. Each tool by its own
// name: "lha" is an alternative that may point at jlha. Prints
// the median of the rounds of each and the ratio of our time to the tool's
// (at most 1.5 is the goal). Run from any folder; work files go to a
// temporary folder.
#include "bench/bench_rounds.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/msg_string.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Makes one mailbox from a seeded random generator, writes it to a temporary folder and times four
// jobs on it through BenchRounds::Median, which takes an untimed preparation and a timed step. The
// mails draw on the phrase tables and on one shared generator, so adding or moving a draw changes
// all that follows it. Packing must come before extracting, since both extractors read the archive
// that our last packing round left behind. Old results are cleared in the preparation, and the
// outside programs run as child processes.
constexpr qsizetype kMailboxBytes = 20 * 1000 * 1000;
constexpr int kRounds = 5;
// Packing and extracting alike: at most this many times the tool's time.
constexpr double kGoal = 1.5;

// A name and its address are picked with one index, so this table and kAddresses must stay in
// step. The index is drawn below 6, as is the one for kSubjects.
const char16_t* const kNames[] = {u"佐藤 一郎", u"鈴木 花子", u"高橋 健", u"田中 美咲", u"渡辺 翔太", u"伊藤 さくら"};
const char* const kAddresses[] = {"sato@example.co.jp", "hanako.suzuki@example.ne.jp", "takahashi@mail.example.jp",
                                  "misaki@example.or.jp", "shota.w@example.com", "sakura-ito@example.ac.jp"};
const char16_t* const kSubjects[] = {u"お見積りの件", u"会議の議事録（12月分）", u"Re: 納品日のご相談",
                                     u"忘年会のお知らせ", u"Fw: 請求書送付のご案内", u"新製品カタログ送付"};
// oneMail picks with bounded(10), which gives 0 to 9, so the number of entries here and that bound
// must change together.
const char16_t* const kSentences[] = {
    u"いつもお世話になっております。",
    u"先日ご依頼いただいた見積書を添付いたしましたので、ご確認ください。",
    u"納期は発注後２週間、在庫品は翌営業日の出荷となります。",
    u"ご不明な点がございましたら、お気軽にお問い合わせください。",
    u"来週の打ち合わせは火曜日の午後二時からでよろしいでしょうか。",
    u"資料は共有フォルダの「営業部／2026年度」に置いてあります。",
    u"取り急ぎ、ご報告まで。",
    u"よろしくお願いいたします。",
    u"The revised schedule is attached; please let me know by Friday.",
    u"ｶﾀﾛｸﾞ番号：ABC-123　価格：１２，８００円（税込）",
};

QByteArray headerWord(const QString& text) { return MsgString::MimeWordEncBytes(text); }

// Starting hours, minutes and seconds at 10 keeps them at two digits without padding: hours run
// from 10 to 22, the others from 10 to 59.
QByteArray dateText(QRandomGenerator& random) {
    return QByteArray("Mon, ") + QByteArray::number(1 + random.bounded(28)) + " Dec 2026 " +
           QByteArray::number(10 + random.bounded(13)) + ":" + QByteArray::number(10 + random.bounded(50)) + ":" +
           QByteArray::number(10 + random.bounded(50)) + " +0900";
}

// Random bytes do not compress, so a packer can win back little more than what base64 adds. The
// smallest draw, 8000 bytes, encodes to 10668 characters, which makes 140 full lines of 76 and a
// last one of 28.
QByteArray base64Attachment(QRandomGenerator& random) {
    QByteArray binary(8000 + random.bounded(40000), Qt::Uninitialized);
    for (char& b : binary) b = static_cast<char>(random.bounded(256));
    const QByteArray encoded = binary.toBase64();
    QByteArray lines;
    for (qsizetype at = 0; at < encoded.size(); at += 76) lines += encoded.mid(at, 76) + "\r\n";
    return lines;
}

// The serial number goes into the Message-ID and the MIME boundary, which keeps both different
// from mail to mail.
QByteArray oneMail(QRandomGenerator& random, int number) {
    const int from = random.bounded(6);
    const int to = random.bounded(6);
    QString body;
    // The length is drawn once, in the loop's start: 4 to 28 sentences.
    for (int n = 4 + random.bounded(25); n > 0; --n) {
        body += QString::fromUtf16(kSentences[random.bounded(10)]);
        if (random.bounded(3) == 0) body += u"\r\n";
    }
    body += QStringLiteral("\r\n\r\n--\r\n") + QString::fromUtf16(kNames[from]) + QStringLiteral("\r\n");
    const QByteArray jisBody = MsgString::JisTextChgBytes(body);

    QByteArray mail = QByteArray("From ") + kAddresses[from] + " " + dateText(random) + "\r\n";
    mail += QByteArray("Return-Path: <") + kAddresses[from] + ">\r\n";
    mail += "Received: from mail" + QByteArray::number(random.bounded(9)) + ".example.co.jp (192.0.2." +
            QByteArray::number(random.bounded(255)) + ")\r\n\tby mx.example.jp with ESMTP id " +
            QByteArray::number(random.generate64(), 36) + "; " + dateText(random) + "\r\n";
    mail += "From: " + headerWord(QString::fromUtf16(kNames[from])) + " <" + kAddresses[from] + ">\r\n";
    mail += "To: " + headerWord(QString::fromUtf16(kNames[to])) + " <" + kAddresses[to] + ">\r\n";
    mail += "Subject: " + headerWord(QString::fromUtf16(kSubjects[random.bounded(6)])) + "\r\n";
    mail += "Date: " + dateText(random) + "\r\n";
    mail += "Message-ID: <" + QByteArray::number(random.generate64(), 16) + "." + QByteArray::number(number) +
            "@example.co.jp>\r\nMIME-Version: 1.0\r\nX-Mailer: Kivo Mail 1.0\r\n";
    // A draw of 1 to 4 gives a plain text mail and 0 gives one with an attachment, so about one
    // mail in five carries base64.
    if (random.bounded(5) != 0) {
        mail += "Content-Type: text/plain; charset=ISO-2022-JP\r\nContent-Transfer-Encoding: 7bit\r\n\r\n" + jisBody;
    } else {
        mail += "Content-Type: multipart/mixed; boundary=\"b" + QByteArray::number(number) + "\"\r\n\r\n";
        mail += "--b" + QByteArray::number(number) +
                "\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\nContent-Transfer-Encoding: 7bit\r\n\r\n" +
                jisBody;
        // The text above ends in CRLF, so this boundary begins a line of its own, as MIME
        // requires.
        mail += "--b" + QByteArray::number(number) +
                "\r\nContent-Type: application/pdf; name=\"mitsumori.pdf\"\r\nContent-Transfer-Encoding: "
                "base64\r\n\r\n" +
                base64Attachment(random);
        mail += "--b" + QByteArray::number(number) + "--\r\n";
    }
    // The blank line sets this mail off from the next one's "From " line.
    return mail + "\r\n";
}

// The fixed seed makes the same program pack the same mails on each run, so its figures can be
// compared.
QByteArray mailbox() {
    QRandomGenerator random(2026);
    QByteArray box;
    // The loop stops after the mail that crosses the limit. An attachment takes at most about
    // 66,000 bytes with its line ends, so the spare 100,000 hold the overshoot without another
    // allocation.
    box.reserve(kMailboxBytes + 100000);
    for (int n = 1; box.size() < kMailboxBytes; ++n) box += oneMail(random, n);
    // Cuts the last mail short so that the size is exact; main compares the bytes written with the
    // same constant.
    box.truncate(kMailboxBytes);
    return box;
}

// True only for a normal exit with code 0 within 300,000 ms (five minutes); a program that cannot
// start also gives false. Output goes to the null device, so no pipe has to be drained while the
// clock runs.
bool runTool(const QString& program, const QStringList& args, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, args);
    return process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A file that is not there counts as removed, which is the case in the first round.
bool removeFile(const QString& path) { return !QFile::exists(path) || QFile::remove(path); }
bool freshFolder(const QString& path) { return QDir(path).removeRecursively() && QDir().mkpath(path); }

// A negative time stands for a failed measurement and is printed as such, without a ratio.
// Otherwise the ratio is one median divided by the other.
void report(const char* what, const char* tool, double ours, double theirs) {
    if (ours < 0 || theirs < 0) {
        std::printf("%-8s failed (ours %.3f s, %s %.3f s)\n", what, ours, tool, theirs);
        return;
    }
    std::printf("%-8s ours %6.3f s  %-5s %6.3f s  median ratio %.2f (goal <= %.2f)\n", what, ours, tool, theirs,
                ours / theirs, kGoal);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (const char* tool : {"jlha", "lhasa"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::printf("%s is missing (packages jlha-utils and lhasa)\n", tool);
            return 1;
        }
    }
    QTemporaryDir dir;
    const QString work = dir.path();
    const QString box = work + QStringLiteral("/mailbox.mbx");
    {
        // The inner block closes the file, and so flushes it, before a packer opens it.
        QFile file(box);
        if (!file.open(QIODevice::WriteOnly) || file.write(mailbox()) != kMailboxBytes) return 1;
    }
    const QString ours = work + QStringLiteral("/ours");
    const QString theirs = work + QStringLiteral("/jlha.lzh");
    const QString out = work + QStringLiteral("/out");
    const QString lzh = QStringLiteral(".lzh");

    std::printf("LHA packing and extracting, a %.0f MB mailbox, median of %d rounds\n", kMailboxBytes / 1e6,
                kRounds);
    const double packOurs = BenchRounds::Median(kRounds, [&] { return removeFile(ours + lzh); },
                                   [&] { return MailEasyOutModule::LzhPack(0, box, ours, 0, lzh) == -1; });
    // The "a" command adds to an archive that exists, so the old one has to go before each round.
    // Running in the work folder lets the mailbox be named without its path.
    const double packJlha = BenchRounds::Median(kRounds, [&] { return removeFile(theirs); },
                                   [&] { return runTool(QStringLiteral("jlha"), {QStringLiteral("a"), theirs,
                                                                                  QStringLiteral("mailbox.mbx")},
                                                        work); });
    report("pack", "jlha", packOurs, packJlha);
    // The sizes show whether a faster time was bought with weaker packing.
    std::printf("         archive ours %lld bytes, jlha %lld bytes\n", QFileInfo(ours + lzh).size(),
                QFileInfo(theirs).size());

    const double extractOurs =
        BenchRounds::Median(kRounds, [&] { return freshFolder(out); },
               [&] { return MailEasyOutModule::LzhExtract(0, ours + lzh, out, 0, lzh) == -1; });
    // Reads our archive, not jlha's, so both extractors unpack the same bytes. The tool writes to
    // its working folder, hence the fresh out folder.
    const double extractLha = BenchRounds::Median(kRounds, [&] { return freshFolder(out); },
                                     [&] { return runTool(QStringLiteral("lhasa"), {QStringLiteral("xqf"), ours + lzh},
                                                          out); });
    report("extract", "lhasa", extractOurs, extractLha);
    return 0;
}
