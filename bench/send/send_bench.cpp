// The send run with 2,000 mails of about 20 KB: this program plays the main
// program (the send run itself, the engine program KivoSock playing its
// script) and sends the send box to aiosmtpd, beside Debian's msmtp sending
// the same mails to the same server one after another. Prints the median of
// the rounds of each and the ratio of our time to msmtp's (goal: at most
// 1.5). Set-up (mails and rows in the send box, servers, the engine) stays
// outside the timed part.
// Usage: bench_send [mail count, 2000 by default].
#include "bench/bench_mails.h"
#include "bench/bench_rounds.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/companions/main_options.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/engine_link/kivo_sock_com_chk.h"
#include "proxy/receive/receive_line_handlers.h"
#include "proxy/local_servers/local_server_handlers.h"
#include "proxy/send/send_run.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Not a constant because main may replace it with the first argument, before any mail is made.
// Both sides' success checks compare against it, so it must not change once the rounds begin.
int kMails = 2000;
// Each round sends the whole set once per side, so with the default count 5 rounds put 10,000
// mails through each.
constexpr int kRounds = 5;
// At most this many times msmtp's time.
constexpr double kGoal = 1.5;
// Ten minutes, the limit for one side of one round: it bounds the wait for the send run and the
// wait for the msmtp loop alike.
constexpr int kRoundTimeoutMs = 600000;

// A mail of 18 to 22 KB to two recipients, its To folded.
QByteArray oneMail(QRandomGenerator& random, int number) {
    // The number goes into the Subject and the Message-ID, so no two mails of a run share either.
    // The header block ends with its blank line here, ready for the body.
    return BenchMails::WithBody(
        random, "From: Taro <taro@example.jp>\r\nTo: Hanako <hanako@example.com>,\r\n jiro@example.com\r\n"
                "Subject: Report " + QByteArray::number(number) +
                    "\r\nDate: Mon, 14 Dec 2026 10:00:00 +0900\r\nMessage-ID: <" + QByteArray::number(number) +
                    ".bench@example.jp>\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n");
}

// The provider's server, taking every mail.
class Peer {
public:
    // The script names its port in its first output line: "PORT 40213" gives 40213. A line that
    // never comes within ten seconds, or reads otherwise, leaves the port at 0, which counts as
    // not started.
    bool start() {
        process_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SMTP_PEER), dir_.path(), QStringLiteral("take")});
        if (!process_.waitForStarted(5000)) return false;
        EventWait::until([&] { return process_.canReadLine(); }, 10000);
        const QByteArray line = process_.readLine().trimmed();
        port_ = line.startsWith("PORT ") ? line.mid(5).toInt() : 0;
        return port_ > 0;
    }
    // Closing its standard input is the request to end; the kill is for a server still running
    // five seconds later. This body runs before the members go, so the folder is removed only
    // after that.
    ~Peer() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) process_.kill();
    }
    int port() const { return port_; }
    // Counts the .eml files in the server's folder. The count grows over runs, so clear() has to
    // come before each timed part or the comparison with kMails fails.
    int received() const { return QDir(dir_.path()).entryList({QStringLiteral("*.eml")}, QDir::Files).size(); }
    void clear() const {
        QDir d(dir_.path());
        for (const QString& f : d.entryList(QDir::Files)) d.remove(f);
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1) kMails = QByteArray(argv[1]).toInt();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    kivotest::TempProgramFolder folder;
    MailFolderSet(folder.path());
    // The registry is given plain pointers to these tables, so they stay owned here until main
    // returns.
    std::unique_ptr<Table> boxes[kMailBoxCount];
    for (int box = 0; box <= MailBoxes::kAcounts; ++box) {
        boxes[box] = std::make_unique<Table>();
        AllDEF::SetTableColumns(box == MailBoxes::kAcounts ? TableKinds::kAcount : TableKinds::kMail, *boxes[box]);
        RegisterTable(box, boxes[box].get());
    }
    Peer peer;
    if (!peer.start()) {
        std::fprintf(stderr, "bench_send: aiosmtpd did not start (Debian python3-aiosmtpd)\n");
        return 1;
    }
    Table& accounts = *boxes[MailBoxes::kAcounts];
    const int account = accounts.addRow(QStringLiteral("taro"));
    accounts.setCell(account, 1, QStringLiteral("127.0.0.1"));
    accounts.setCell(account, 3, QStringLiteral("example.jp"));
    // The port is known only once the peer has started, which is why the account row is filled
    // after it.
    accounts.setCell(account, 5, QString::number(peer.port()));
    accounts.setCell(account, 8, QStringLiteral("0000"));
    accounts.setCell(account, 9, QStringLiteral("0001"));
    accounts.setCell(account, 12, QStringLiteral("0"));
    // The same "0001" stands in the account row, here and in each send box row; the three have to
    // agree for the mails to find their account.
    MainOptions::Current().standardAccount = QStringLiteral("0001");

    // A fixed seed, so runs with the same count send the same mails.
    QRandomGenerator random(14);
    QTemporaryDir source;
    QList<QByteArray> mails;
    // Each mail is kept twice: in memory for refilling the send box, and as a file that the msmtp
    // loop reads.
    for (int i = 0; i < kMails; ++i) {
        mails << oneMail(random, i);
        QFile f(source.path() + QStringLiteral("/m%1").arg(i, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(mails.back());
    }

    // This program is the main program towards the engine.
    KivoMapWindow window;
    LocalServerHandlers localServers;
    ReceiveLineHandlers handlers(localServers);
    QOR_Module::ChannelCreate();
    // The line is fetched first, since fetching it is what tells the sender; lines from any slot
    // but the engine's are then dropped.
    QObject::connect(&window, &KivoMapWindow::keyDown, [&](int key) {
        int sender = 0;
        const QString line = QOR_Module::ChannelDataGet(key, sender, 1);
        if (sender == SlotSock) ProxyEngineLines::KivoSockComChk(line, handlers);
    });
    // The main slot is taken before the engine starts, so its lines have a window to arrive at.
    if (!QOR_Module::ChannelUseSet(SlotMain, &window)) return 1;
    kivotest::StationProcess engine;
    if (!engine.start(QStringLiteral("KivoSock")) ||
        !EventWait::until([] { return KivoMapActiveChk(SlotSock) != 0; }, 15000)) {
        std::fprintf(stderr, "bench_send: the engine did not start\n");
        return 1;
    }
    SendRun::Install({});

    Table& send = *boxes[MailBoxes::kSend];
    Table& sent = *boxes[MailBoxes::kSent];
    // Puts everything back to the state before a send: server folder, sent table, its index file
    // and its mail files emptied, then the send box filled anew. Without this the counts checked
    // after a round would include the round before.
    const auto fillSendBox = [&] {
        peer.clear();
        sent.clearRows();
        QFile::remove(TableFileName(MailBoxes::kSent));
        QDir sentDir(MailBoxPath(MailBoxes::kSent));
        for (const QString& f : sentDir.entryList(QDir::Files)) sentDir.remove(f);
        send.clearRows();
        for (int i = 0; i < kMails; ++i) {
            // The row number in hexadecimal, padded to 32 digits: row 26 ends in "1a". It is both
            // the file's name and the row's message id cell, which ties the two together.
            const QString msid = QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0'));
            QFile f(MailBoxPath(MailBoxes::kSend) + msid);
            if (!f.open(QIODevice::WriteOnly)) return false;
            f.write(mails[i]);
            const int row = send.addRow(QStringLiteral("Report"));
            send.setCell(row, MailRow::kTo, QStringLiteral("hanako@example.com"));
            send.setCell(row, MailRow::kSize, QString::number(mails[i].size()));
            send.setCell(row, MailRow::kMessageId, msid);
            send.setCell(row, MailRow::kMasterAcountId, QStringLiteral("0001"));
        }
        return true;
    };
    // The click only begins the run; the end is when nothing is running and nothing is pending.
    // The row and server counts then make a run that lost mails a failure rather than a fast time.
    const auto ours = [&] {
        SendRun::SENDCOM_Click();
        return EventWait::until([] { return SendRun::SendRunning == 0 && SendRun::SendPendingCount == 0; },
                                kRoundTimeoutMs) &&
               sent.rowCount() == kMails && peer.received() == kMails;
    };
    // One msmtp process per mail, each started after the last has ended. The first failure ends
    // the loop with exit code 1.
    const QString loop = QStringLiteral(
                             "for f in '%1'/m*; do msmtp --host=127.0.0.1 --port=%2 --auth=off --tls=off "
                             "--from=taro@example.jp -- hanako@example.com jiro@example.com < \"$f\" || exit 1; done")
                             .arg(source.path())
                             .arg(peer.port());
    const auto msmtp = [&] {
        QProcess p;
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), loop});
        return p.waitForFinished(kRoundTimeoutMs) && p.exitCode() == 0 && peer.received() == kMails;
    };
    // The source files are only read, so the server's folder is all that needs emptying.
    const auto clearPeer = [&] {
        peer.clear();
        return true;
    };

    Rounds ourTimes, peerTimes;
    for (int r = 0; r < kRounds; ++r) {
        // One timed run of each side per round, taken in turn, so a machine that slows down during
        // the bench affects both.
        const double a = BenchRounds::Median(1, fillSendBox, ours);
        const double b = BenchRounds::Median(1, clearPeer, msmtp);
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "bench_send: round %d failed (ours %.3f, msmtp %.3f)\n", r + 1, a, b);
            return 1;
        }
        ourTimes.add(a);
        peerTimes.add(b);
        std::printf("  round %d: send run %.3f s, msmtp %.3f s\n", r + 1, a, b);
        std::fflush(stdout);
    }
    const Rounds ratio = ourTimes.over(peerTimes);
    std::printf("send run: %d mails in %.3f s (median of %d), msmtp %.3f s\n", kMails, ourTimes.median(), kRounds,
                peerTimes.median());
    // The goal is only printed: a ratio above it still ends with exit code 0.
    std::printf("send run / msmtp: median ratio %.2f (rounds %.2f to %.2f; goal <= %.2f)\n", ratio.median(),
                ratio.min(), ratio.max(), kGoal);
    // The engine is asked to quit while the channel is still open, and gets up to ten seconds to
    // leave its slot before the channel closes.
    QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("Quit"), SlotSock);
    EventWait::until([] { return KivoMapActiveChk(SlotSock) == 0; }, 10000);
    QOR_Module::ChannelClose(SlotMain);
    return 0;
}
