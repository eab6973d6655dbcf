// Plays the main program's receiving side for the launcher tests: holds slot
// 0, keeps SlotStates as the main program's receiver does, records every
// line by sender, and starts companions from the stand-in folder, where the
// composer, the viewer, the speech reader, the pop-up, the pet switcher and
// the pet are the real QOR_MailS, QOR_MailH, QOR_Speak, QOR_POPUP, Mopsel and
// Wandrel. At its end every companion it met is told to quit and waited for.
#pragma once

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/main_options.h"
#include "maillib/companions/main_program_hooks.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace kivotest {

class MainSide {
public:
    MainSide() {
        for (auto& s : Companions::SlotStates) s = SlotStateNone;
        MainRun::State().startupPhase = 0;
        MainRun::State().endingFlag = 0;
        Companions::SetCompanionFolderForTest(StandInFolder());
        MainProgramHooks hooks;
        hooks.logLine = [this](const QString& text) { logged.append(text); };
        hooks.notice = [this](const QString& text) { noticed.append(text); };
        InstallMainProgramHooks(hooks);
        held_ = QOR_Module::ChannelCreate() && QOR_Module::ChannelUseSet(SlotMain, &window_);
        QObject::connect(&window_, &KivoMapWindow::keyDown, [this](int keyCode) {
            int from = -1;
            const QString line = QOR_Module::ChannelDataGet(keyCode, from, 1);
            if (line.isEmpty() || from < 0 || from >= kChannelSlotCount) return;
            lines[size_t(from)].append(line);
            qint16& state = Companions::SlotStates[from];
            state = QOR_Module::SlotStateAfter(QOR_Module::MainLineRouteOf(line, from), state);
        });
    }
    ~MainSide() {
        for (int slot = 1; slot < kChannelSlotCount; ++slot) {
            if (!KivoMapActiveChk(slot)) continue;
            QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, slot);
            EventWait::until([slot] { return KivoMapActiveChk(slot) == 0; }, 5000);
        }
        QOR_Module::ChannelClose(SlotMain);
        InstallMainProgramHooks({});
        Companions::SetCompanionFolderForTest({});
        for (auto& s : Companions::SlotStates) s = SlotStateNone;
        MainRun::State().startupPhase = 0;
    }
    MainSide(const MainSide&) = delete;
    MainSide& operator=(const MainSide&) = delete;

    bool holdsSlot() const { return held_; }

    // The lines a stand-in handed back ("Got" lines), without the word.
    QStringList got(int slot) const {
        QStringList out;
        for (const QString& line : lines[size_t(slot)])
            if (line.startsWith(QStringLiteral("Got\t"))) out.append(line.mid(4));
        return out;
    }
    int count(int slot, const QString& word) const { return int(lines[size_t(slot)].count(word)); }

    // Waits until the stand-in of the slot handed back n lines.
    bool waitGot(int slot, int n, int timeoutMs = 10000) const {
        return EventWait::until([&] { return got(slot).size() >= n; }, timeoutMs);
    }

    // The records a real companion took: the lines of its kind ("Send" for
    // the composer, "Mail" for the viewer, "Speak" for the speech reader,
    // "PopUp" and "All" for the pop-up) the launcher logged as sent, as many
    // as the companion has answered.
    QStringList realTook(int slot) const {
        const QString kind = slot == SlotMailS   ? ChannelWord::Send
                             : slot == SlotSpeak ? ChannelWord::Speak
                             : slot == SlotPopUp ? QStringLiteral("(PopUp|All)")
                                                 : ChannelWord::Mail;
        const QStringList sent = logged.filter(QRegularExpression(QStringLiteral("^") + kind + QStringLiteral("\t")));
        return sent.mid(0, count(slot, ChannelWord::Ack));
    }
    QStringList composerTook() const { return realTook(SlotMailS); }
    QStringList readerTook() const { return realTook(SlotSpeak); }
    bool waitReaderTook(int n, int timeoutMs = 15000) const {
        return EventWait::until([&] { return readerTook().size() >= n; }, timeoutMs);
    }
    bool waitComposerTook(int n, int timeoutMs = 15000) const {
        return EventWait::until([&] { return composerTook().size() >= n; }, timeoutMs);
    }
    // The lines the real pet took: it answers none, so they are the pet
    // commands the launcher logged as sent once the pet had announced itself.
    QStringList petTook() const {
        if (count(SlotWandrel, QStringLiteral("Active\t0008")) == 0) return {};
        return logged.filter(QRegularExpression(QStringLiteral("^Wandrel\t")));
    }
    bool waitPetTook(int n, int timeoutMs = 15000) const {
        return EventWait::until([&] { return petTook().size() >= n; }, timeoutMs);
    }
    static bool IsReal(int slot) {
        return slot == SlotMailS || slot == SlotMailH || slot == SlotSpeak || slot == SlotPopUp;
    }
    // What a companion took: the real companions' records, the pet's
    // commands, another's "Got" lines.
    QStringList took(int slot) const {
        return IsReal(slot) ? realTook(slot) : slot == SlotWandrel ? petTook() : got(slot);
    }
    bool waitTook(int slot, int n, int timeoutMs = 15000) const {
        return IsReal(slot)            ? EventWait::until([&] { return realTook(slot).size() >= n; }, timeoutMs)
               : slot == SlotWandrel ? waitPetTook(n, timeoutMs)
                                     : waitGot(slot, n, timeoutMs);
    }

    // Starts the stand-in in the slot's place from now on (a companion that
    // answers late or never, or hands back what it got).
    void standInFor(int slot) {
        const QString program = standIns_.filePath(Companions::ProgramFileName(slot));
        QFile::remove(program);
        QFile::copy(StandInFolder() + QStringLiteral("companion_stand_in"), program);
        Companions::SetCompanionFolderForTest(standIns_.path() + QLatin1Char('/'));
    }

    std::array<QStringList, kChannelSlotCount> lines;
    QStringList logged;
    QStringList noticed;

private:
    TempProgramFolder folder_;
    QTemporaryDir standIns_;
    KivoMapWindow window_;
    bool held_ = false;
};

// Sets an environment variable for the stand-ins a test starts.
class StandInSetting {
public:
    StandInSetting(const char* name, const QString& value) : env_(name) { env_.set(value); }

private:
    ScopedEnvironment env_;
};

}  // namespace kivotest
