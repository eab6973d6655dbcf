// The send roads that end or kill programs, through the real programs:
// KivoMail and KivoSock in a station folder of the test's own, the
// provider's SMTP server (aiosmtpd) keeping every mail it answered "250",
// and a send asked for over the channel as the pop-up notifier asks.
#pragma once

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/channel/sent_marks.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/msg_string_text.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "tests/proxy/one_account_station.h"
#include "tests/support/smtp_road_peer.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QTimer>

#include <csignal>

namespace kivotest {

// SIGKILL to the station's engine, and its end awaited.
inline ::testing::AssertionResult KillStationEngine() {
    const pid_t engine = pid_t(StationProgramProcess(QStringLiteral("KivoSock")));
    if (engine <= 0) return ::testing::AssertionFailure() << "no engine to kill";
    ::kill(engine, SIGKILL);
    // A process that has ended has no program.
    const auto runs = [engine] { return !QFileInfo(QStringLiteral("/proc/%1/exe").arg(engine)).symLinkTarget().isEmpty(); };
    if (!EventWait::until([&] { return !runs(); }, kRoadWaitMs))
        return ::testing::AssertionFailure() << "the killed engine did not end";
    return ::testing::AssertionSuccess();
}

class StationSendRoad : public ::testing::Test {
protected:
    // peerMode: as smtp_road_peer.py takes it.
    explicit StationSendRoad(const QString& peerMode = QStringLiteral("take")) : peer(peerMode), station(peer.port()) {}

    void SetUp() override {
        ASSERT_GT(peer.port(), 0);
        station.WithoutDesktopTools();
        MailFolderSet(folder.path());
        QObject::connect(&popUp, &KivoMapWindow::keyDown, [this](int key) {
            int sender = 0;
            popUpHeard(QOR_Module::ChannelDataGet(key, sender, 1).split(u'\t'));
        });
        // A send asked for while a run still closes is not taken: the
        // notifier asks again and again.
        QObject::connect(&asker, &QTimer::timeout, [] { askForSend(); });
        asker.setInterval(2000);
    }
    void TearDown() override {
        asker.stop();
        peer.release();
        EndStationAndEngine(main);
        releasePopUp();
    }

    // The start of every staging ("SS") and every run's end ("SE") is told
    // to the pop-up: answered at once, the ends counted.
    virtual void popUpHeard(const QStringList& fields) {
        runEnds += fields.contains(QStringLiteral("SE")) ? 1 : 0;
        answerPopUp();
    }
    static void answerPopUp() { QOR_Module::ChannelDataSet(SlotPopUp, ChannelWord::Ack, SlotMain); }
    static void askForSend() { QOR_Module::ChannelDataSet(SlotPopUp, QStringLiteral("Command\tSEND\t"), SlotMain); }
    void releasePopUp() {
        if (popUpHeld) QOR_Module::ChannelClose(SlotPopUp);
        popUpHeld = false;
    }

    // The ﾒｯｾｰｼﾞID of the mail the test calls id: a digest, as the station
    // names mails, so that the rebuild after a kill that came between a
    // mail's move and its row keeps the mail under its name.
    static QString MsidOf(const QString& id) {
        return QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Md5).toHex());
    }

    // A mail waiting in the send box, its subject id, put there while the
    // station is down.
    void putWaiting(const QString& id, const QByteArray& text) {
        Table send;
        AllDEF::SetTableColumns(TableKinds::kMail, send);
        LVBaseModule::LoadTableFile(send, TableFileName(MailBoxes::kSend), 100, 0);
        folder.put(QStringLiteral("送信/") + MsidOf(id), text);
        const int row = send.addRow(QStringLiteral("mail"));
        send.setCell(row, MailRow::kTitle, id);
        send.setCell(row, MailRow::kTo, QStringLiteral("a@example.com"));
        send.setCell(row, MailRow::kSize, QString::number(text.size()));
        send.setCell(row, MailRow::kMessageId, MsidOf(id));
        send.setCell(row, MailRow::kMasterAcountId, QStringLiteral("0001"));
        // Touched now: the start's tidying packs no mail of this test away.
        send.setCell(row, MailRow::kLastAccess, MsgString::NowTextGet());
        ASSERT_TRUE(LVBaseModule::SaveTableFile(send, TableFileName(MailBoxes::kSend), 1, 0));
        ids << id;
    }

    // KivoMail serving, its engine's local servers answering, and the
    // pop-up's slot held by the test (taken after the start, which tells a
    // program it finds on a slot to quit).
    ::testing::AssertionResult start() {
        if (!main.start(QStringLiteral("KivoMail"))) return ::testing::AssertionFailure() << "KivoMail did not start";
        if (const auto up = serving(); !up) return up;
        popUpHeld = QOR_Module::ChannelCreate() && QOR_Module::ChannelUseSet(SlotPopUp, &popUp);
        if (!popUpHeld) return ::testing::AssertionFailure() << "the pop-up's slot is taken";
        return ::testing::AssertionSuccess();
    }

    // KivoMail runs, and its engine serves both local servers.
    ::testing::AssertionResult serving() {
        if (!main.running()) return ::testing::AssertionFailure() << "KivoMail ended (crashed: " << main.crashed() << ")";
        if (!StationUp()) return ::testing::AssertionFailure() << "no engine holds its slot";
        const bool greet = EventWait::until(
            [&] {
                return station.Greeting(station.smtpPort).startsWith(QStringLiteral("220")) &&
                       station.Greeting(station.pop3Port).startsWith(QStringLiteral("+OK"));
            },
            kRoadWaitMs);
        if (!greet) return ::testing::AssertionFailure() << "the local servers do not answer";
        if (!main.running()) return ::testing::AssertionFailure() << "KivoMail ended (crashed: " << main.crashed() << ")";
        return ::testing::AssertionSuccess();
    }

    // The station down, its engine too (which hears out a provider's answer
    // to a mail's end first).
    ::testing::AssertionResult ended() {
        if (!main.waitForExit(kRoadWaitMs)) return ::testing::AssertionFailure() << "KivoMail did not end";
        releasePopUp();
        if (!EventWait::until([] { return StationProgramProcess(QStringLiteral("KivoSock")) <= 0; }, kRoadWaitMs))
            return ::testing::AssertionFailure() << "the engine outlived KivoMail";
        return ::testing::AssertionSuccess();
    }

    // KivoMail started, a send asked for, and the program ended by `signal`
    // delayMs after the provider took a MAIL FROM; its engine's end awaited.
    ::testing::AssertionResult endedDuringASend(int signal, int delayMs) {
        if (const auto up = start(); !up) return up;
        const int begun = peer.begun();
        askForSend();
        if (!EventWait::until([&] { return peer.begun() > begun; }, kRoadWaitMs))
            return ::testing::AssertionFailure() << "no send began";
        EventWait::pumpFor(delayMs);
        ::kill(pid_t(main.processId()), signal);
        return ended();
    }

    // KivoMail started, and sends asked for until every mail put waiting is
    // filed as sent.
    ::testing::AssertionResult startedUntilAllFiled() {
        if (const auto up = start(); !up) return up;
        askForSend();
        asker.start();
        const bool all = EventWait::until([&] { return allFiled(); }, kRoadWaitMs * 2);
        asker.stop();
        if (!all) return ::testing::AssertionFailure() << "a mail was not filed as sent";
        return ::testing::AssertionSuccess();
    }

    bool filed(const QString& id) const { return QFile::exists(folder.file(QStringLiteral("送信済/") + MsidOf(id))); }
    bool waiting(const QString& id) const { return QFile::exists(folder.file(QStringLiteral("送信/") + MsidOf(id))); }
    // Whether the ﾒｯｾｰｼﾞID (of a mail or a part) is marked taken.
    bool marked(const QString& msid) const { return QFile::exists(SentMarks::FolderIn(folder.path()) + msid); }
    bool allFiled() const {
        return std::all_of(ids.cbegin(), ids.cend(), [&](const QString& id) { return filed(id) && !waiting(id); });
    }

    SmtpPeer peer;
    OneAccountStation station;
    TempProgramFolder& folder = station.folder;
    StationProcess main;
    KivoMapWindow popUp;
    bool popUpHeld = false;
    QStringList ids;  // the mails put waiting
    QTimer asker;
    int runEnds = 0;
};

}  // namespace kivotest
