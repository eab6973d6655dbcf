// The seeded receive-kill loop, run by hand: in each round a station fetches
// N mails from Dovecot and KivoMail is killed -9 a seeded time after the run
// starts; the engine is ended, the consistency rebuild runs, the station
// fetches the rest, and the receive box is checked (every mail once, with one
// row; what Dovecot deleted is stored). bench_receive_kills [rounds] [seed] [mails]
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/support/build_paths.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/loopback_port.h"
#include "tests/support/receive_kill/receive_box.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"
#include "tests/support/temp_program_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <random>

namespace {

namespace S = ProxySettings;
constexpr int kReceiveRunMs = 120000;

struct ReceiveRound {
    int delayMs = 0;
    int storedAtKill = 0;
    bool killed = false;  // false when the run had stored every mail first
    int afterRebuild = 0;
    kivotest::ReceiveBoxFinding found;
    QString error;
    bool sound() const { return error.isEmpty() && found.faults.isEmpty(); }
};

void Receive() { QOR_Module::ChannelDataSet(SlotMailS, QStringLiteral("Command\tRECV"), SlotMain); }

// The start after a kill first brings the boxes up to date, which a busy
// machine may take longer than half a minute for: waited for as the road
// tests wait.
bool StartStation(kivotest::StationProcess& station) {
    if (!station.start(QStringLiteral("KivoMail"))) return false;
    return EventWait::until([] { return KivoMapActiveChk(SlotSock) != 0; }, kivotest::kRoadWaitMs);
}

// A fault seen after the rebuild and again at the end counts once.
void Merge(kivotest::ReceiveBoxFinding& into, const kivotest::ReceiveBoxFinding& more) {
    into.faults << more.faults;
    into.faults.removeDuplicates();
    into.twice = std::max(into.twice, more.twice);
    into.rowless = std::max(into.rowless, more.rowless);
    into.unknown = std::max(into.unknown, more.unknown);
    into.missing = std::max(into.missing, more.missing);
    into.deletedLost = std::max(into.deletedLost, more.deletedLost);
}

ReceiveRound RunRound(unsigned seed, int mails, int maxDelayMs) {
    ReceiveRound round;
    std::mt19937 random(seed);
    round.delayMs = int(random() % unsigned(maxDelayMs + 1));
    kivotest::TempProgramFolder folder;
    kivotest::DovecotServer dovecot;
    kivotest::StationProcess station;
    dovecot.addUser(QStringLiteral("taro"), QStringLiteral("secret"));
    dovecot.addUser(QStringLiteral("hana"), QStringLiteral("flower"));
    QList<QByteArray> sent;
    QSet<QByteArray> expected;
    for (int i = 0; i < mails; ++i) {
        sent << kivotest::ReceiveMail(i, 20 * 1024);
        dovecot.addMail(QStringLiteral("taro"), sent.last());
        expected << kivotest::MailSha(sent.last());
    }
    const auto engine = [] { return pid_t(kivotest::StationProgramProcess(QStringLiteral("KivoSock"))); };
    const auto end = [&] {
        kivotest::EndStationAndEngine(station);
    };
    if (!dovecot.start()) {
        round.error = QStringLiteral("Dovecot did not start");
        return round;
    }
    folder.put(QStringLiteral("acount.ini"), kivotest::ReceiveAccounts(dovecot.port()));
    if (!StartStation(station)) {
        round.error = QStringLiteral("KivoMail did not start");
        end();
        return round;
    }
    Receive();
    QElapsedTimer since;
    since.start();
    EventWait::until([&] { return kivotest::ReceiveStoredCount(folder) > 0; }, kReceiveRunMs);
    EventWait::pumpFor(round.delayMs);
    round.storedAtKill = kivotest::ReceiveStoredCount(folder);
    round.killed = round.storedAtKill < mails;
    station.kill();
    // Nobody tells the engine of the killed program to quit: end it here.
    QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotSock);
    if (!EventWait::until([] { return KivoMapActiveChk(SlotSock) == 0; }, 20000)) {
        if (const pid_t left = engine()) ::kill(left, SIGKILL);
    }
    Merge(round.found, kivotest::CheckDeletedAreStored(folder, dovecot, sent, QStringLiteral("taro")));
    QProcess rebuild;
    rebuild.start(kivotest::TestProgram(QStringLiteral("move_child")), {QStringLiteral("rebuild")});
    if (!rebuild.waitForFinished(120000) || rebuild.exitCode() != 0) {
        round.error = QStringLiteral("the rebuild failed: ") + QString::fromUtf8(rebuild.readAll());
        return round;
    }
    Merge(round.found, kivotest::CheckReceiveBox(folder, expected, false));
    Merge(round.found, kivotest::CheckDeletedAreStored(folder, dovecot, sent, QStringLiteral("taro")));
    round.afterRebuild = kivotest::ReceiveStoredCount(folder);
    if (!StartStation(station)) {
        round.error = QStringLiteral("KivoMail did not start again");
        end();
        return round;
    }
    // A start while a run is still open is ignored: ask until Dovecot is empty.
    const bool emptied = EventWait::until([&] {
        Receive();
        return EventWait::until([&] { return dovecot.mailsOf(QStringLiteral("taro")).isEmpty(); }, 15000);
    }, kReceiveRunMs);
    EventWait::until([&] { return kivotest::ReceiveStoredCount(folder) == mails; }, 10000);
    if (!emptied) round.error = QStringLiteral("the second run left mails on Dovecot");
    Merge(round.found, kivotest::CheckReceiveBox(folder, expected, true));
    end();
    return round;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    const unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 2026u;
    const int mails = argc > 3 ? std::atoi(argv[3]) : 100;
    const QString why = kivotest::DovecotServer::unavailableReason();
    if (!why.isEmpty()) {
        std::printf("cannot run: %s\n", qPrintable(why));
        return 2;
    }
    // Settings, runtime and data folders of the loop's own, and no outside tools.
    QTemporaryDir settingsDir, dataHome, emptyBin;
    qputenv("KIVO_SETTINGS_DIR", settingsDir.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", settingsDir.path().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("PATH", emptyBin.path().toUtf8());
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSmtpPort, QString::number(kivotest::FreeLoopbackPort()));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kPop3Port, QString::number(kivotest::FreeLoopbackPort()));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kProgramState, QStringLiteral("0"));
    int killed = 0, unsound = 0;
    for (int r = 0; r < rounds; ++r) {
        const ReceiveRound found = RunRound(seed * 1000u + unsigned(r), mails, 1500);
        killed += found.killed ? 1 : 0;
        if (!found.sound()) ++unsound;
        std::printf("receive round %d: kill after %d ms, %d of %d stored at the kill%s, %d after the rebuild, "
                    "lost %d, twice %d, rowless %d, unknown %d, missing %d%s%s\n",
                    r + 1, found.delayMs, found.storedAtKill, mails, found.killed ? "" : " (run had ended)",
                    found.afterRebuild, found.found.deletedLost, found.found.twice, found.found.rowless,
                    found.found.unknown, found.found.missing, found.error.isEmpty() ? "" : ": ",
                    qPrintable(found.error));
        for (const QString& fault : found.found.faults) std::printf("  %s\n", qPrintable(fault));
        std::fflush(stdout);
    }
    std::printf("receive: %d rounds, %d killed in the middle, %d unsound\n", rounds, killed, unsound);
    return unsound == 0 ? 0 : 1;
}
