#include "maillib/companions/companion_launcher.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/line_chunks.h"
#include "foundation/channel/qor_module.h"
#include "foundation/channel/sock_protocol.h"
#include "foundation/files/base_files.h"
#include "foundation/files/program_folder.h"
#include "maillib/companions/companion_texts.h"
#include "maillib/companions/main_options.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/headers/window_title_find.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "platform/process_list.h"
#include "platform/x11_windows.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>

namespace Companions {

namespace {

constexpr int kStartWaitMs = 5000;
constexpr int kStartupStartWaitMs = 2000;
// A program still starting (running, its slot not yet taken) is waited for
// up to this long: on a busy machine a start takes more than the usual wait.
constexpr int kStillStartingLimitMs = 60000;
constexpr int kChunkAnswerWaitMs = 1000;
constexpr int kBroadcastWaitMs = 2000;

bool validSlot(int slot) { return slot >= 0 && slot < kChannelSlotCount; }

int launches[kChannelSlotCount] = {};
qint64 launchedPids[kChannelSlotCount] = {};

QString companionFolder() { return CompanionFolder(); }

QString askOf(int slot) {
    switch (slot) {
    case SlotMailH: return CompanionTexts::kAskView;
    case SlotMailS: return CompanionTexts::kAskCompose;
    case SlotSpeak: return CompanionTexts::kAskSpeak;
    case SlotPopUp: return CompanionTexts::kAskPopUp;
    case SlotFace: return CompanionTexts::kAskFace;
    case SlotMopsel: return CompanionTexts::kAskPetSwitch;
    case SlotWandrel: return CompanionTexts::kAskPet;
    default: return {};
    }
}

// A companion that cannot be started is named, with what it was asked for:
// a request never vanishes without a word. The engine has its own watch.
// The programs asked in the background (speech, pop-up, pet) are named once
// a run; the viewer, composer and the others at every request.
void tellNotStarted(int slot, const QString& text) {
    const QString ask = askOf(slot);
    if (ask.isEmpty()) return;
    static bool toldOnce[kChannelSlotCount] = {};
    const bool background = slot == SlotSpeak || slot == SlotPopUp || slot == SlotWandrel;
    if (background && toldOnce[slot]) return;
    toldOnce[slot] = true;
    MainProgramCall::LogLine(text);
    MainProgramCall::Notice(text);
}

bool startAndWait(int slot) {
    const QString name = ProgramFileName(slot);
    if (name.isEmpty()) return false;
    const QString path = companionFolder() + name;
    // No arguments and no shell: companions take no command line.
    qint64 pid = 0;
    if (!BaseModule::FileExists(path) || !QProcess::startDetached(path, {}, QString(), &pid)) {
        tellNotStarted(slot, CompanionTexts::kMissing.arg(askOf(slot), name, companionFolder()));
        return false;
    }
    ++launches[slot];
    launchedPids[slot] = pid;
    // Only the new program's answer counts, and it holds the slot when it
    // answers: a line its predecessor sent on the way out may have marked
    // the slot active already.
    const auto answered = [slot] { return SlotStates[slot] == SlotStateActive && KivoMapActiveChk(slot) != 0; };
    if (MainRun::State().startupPhase != 0) {
        EventWait::until(answered, kStartupStartWaitMs);
        // The answer may go elsewhere: a second start of the main program
        // hands its argument over holding no slot, and the running instance
        // hears it. A line sent before the program holds its slot reaches
        // nobody, so a program still starting is waited for until it does.
        EventWait::until([&] { return KivoMapActiveChk(slot) != 0 || !ProcessList::OfThisDesktop(pid); },
                         kStillStartingLimitMs);
        if (KivoMapActiveChk(slot) != 0) return true;
        tellNotStarted(slot, CompanionTexts::kSilent.arg(askOf(slot), name));
        return false;
    }
    // The usual wait, counted again from the moment the program takes its
    // slot (its "Active" follows at once); a program still starting when it
    // is over is waited for while it runs, so that the request reaches it.
    QElapsedTimer clock;
    clock.start();
    qint64 deadline = kStartWaitMs;
    bool holdsSlot = false;
    EventWait::until(
        [&] {
            if (answered()) return true;
            if (!holdsSlot && KivoMapActiveChk(slot) != 0) {
                holdsSlot = true;
                deadline = std::max(deadline, clock.elapsed() + kStartWaitMs);
            }
            const bool starting = !holdsSlot && ProcessList::OfThisDesktop(pid);
            return clock.elapsed() >= (starting ? kStillStartingLimitMs : deadline);
        },
        kStillStartingLimitMs);
    if (answered()) return true;
    tellNotStarted(slot, CompanionTexts::kSilent.arg(askOf(slot), name));
    return false;
}

}  // namespace

QString ProgramFileName(int slot) {
    switch (slot) {
    case SlotMailH: return QStringLiteral("QOR_MailH");
    case SlotMailS: return QStringLiteral("QOR_MailS");
    case SlotSock: return QStringLiteral("KivoSock");
    case SlotSpeak: return QStringLiteral("QOR_Speak");
    case SlotPopUp: return QStringLiteral("QOR_POPUP");
    case SlotFace: return QStringLiteral("QOR_Face");
    case SlotMopsel: return QStringLiteral("Mopsel");
    case SlotWandrel: return QStringLiteral("Wandrel");
    default: return {};
    }
}

int Launches(int slot) { return validSlot(slot) ? launches[slot] : 0; }

qint64 LaunchedPid(int slot) { return validSlot(slot) ? launchedPids[slot] : 0; }

bool TaskActiveChkAndStart(int slot) {
    if (MainRun::State().endingFlag != 0 || !validSlot(slot)) return false;
    qint16& state = SlotStates[slot];
    if (state == SlotStateActive) {
        if (KivoMapActiveChk(slot)) return true;
        state = SlotStateNone;  // it went without a word: started again below
    }
    if (state == SlotStateWait) {
        if (slot == SlotWandrel) {
            state = SlotStateActive;
            return true;
        }
        // A program that has not answered may still run: its window, or the
        // slot it holds (companions without a window we can see), tells.
        if (TaskWindowChk(ProgramFileName(slot), slot == SlotSpeak ? 0 : -1) || KivoMapActiveChk(slot)) {
            state = SlotStateActive;
            return true;
        }
    } else if (KivoMapActiveChk(slot)) {
        state = SlotStateActive;
        return true;
    }
    return startAndWait(slot);
}

bool TaskWindowChk(const QString& programName, int bringToFront) {
    quint64 window = MainRun::State().mainWindowHandle;
    if (MailBaseModule::WindowTitleFind(window, programName).isEmpty() || window == 0) return false;
    if (bringToFront == -1) X11Windows::ActivateWindow(window);
    return true;
}

bool TaskDataSend(int slot, const QString& text) {
    if (!TaskActiveChkAndStart(slot)) return false;
    if (MainRun::State().startupPhase == 0) MainProgramCall::LogLine(text);
    for (const QString& chunk : LineChunks::Cut(text)) {
        SlotStates[slot] = SlotStateWait;
        QOR_Module::ChannelDataSet(SlotMain, chunk, slot);
        EventWait::until([slot] { return SlotStates[slot] == SlotStateActive; }, kChunkAnswerWaitMs);
    }
    return true;
}

void AllComSend(int slot, const QStringList& words) {
    if (!validSlot(slot) || SlotStates[slot] == SlotStateNone) return;
    if (SlotStates[slot] == SlotStateWait)
        EventWait::until([slot] { return SlotStates[slot] != SlotStateWait; }, kBroadcastWaitMs);
    if (SlotStates[slot] != SlotStateActive) return;
    QStringList line{ChannelWord::All};
    line.append(words);
    TaskDataSend(slot, SockProtocol::Line(line));
}

void SetCompanionFolderForTest(const QString& folder) { SetCompanionFolder(folder); }

}  // namespace Companions
