/*
 * Carries out the pet switcher's commands: it wakes a pet, puts one to sleep, registers, edits and
 * deletes pets, and answers lines from the main program. A command that swaps pets first looks for
 * PostPet's windows, settles what was left in PostPet's folder, closes the running window, moves
 * the files through one journal and then starts PostPet. load must come first, since it sets the
 * paths and reads the list. The commands share processList_, which each find replaces, so a window
 * row number holds only until the next find.
 */
#include "petswitch/pexo_form.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/rows/pexo_row.h"
#include "foundation/text/wildcard_match.h"
#include "petswitch/pet_file_steps.h"
#include "petswitch/pet_fs.h"
#include "petswitch/pet_list.h"
#include "petswitch/pexo_texts.h"
#include "petswitch/swap_journal.h"
#include "platform/event_wait.h"
#include "platform/x11_windows.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <utility>

using namespace PexoModule;
namespace T = PexoTexts;
namespace W = EmuWindowsModule;

namespace {

constexpr int kMaskSetupOrPet = W::kPetWindow | W::kSetup1;      // 3
constexpr int kMaskSetups = W::kSetup1 | W::kSetup2;             // 6
constexpr int kMaskPetOrMain = W::kPetWindow | W::kMainWindow;   // 9
// Modes of PetAccess. Another value, such as the 2 that PetNewCommand passes, neither closes nor
// starts anything and just waits for a pet's window.
constexpr int kModeClose = 0;
constexpr int kModeStart = 1;
// A friend book appended from another PostPet folder is read at most this far.
constexpr qint64 kFriendBookRoom = 64 * 1024 * 1024;

qint64 number(const QString& key, qint64 fallback) {
    return SettingsStore::GetNumberSetting(T::kApp, T::kSection, key, fallback);
}

void saveNumber(const QString& key, qint64 value) { SettingsStore::SaveNumberSetting(T::kApp, T::kSection, key, value); }

// A Windows program (PE) runs under Wine; anything else is started itself.
bool startDetached(const QString& program) {
    QFile file(program);
    const bool windows = file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
    const QString folder = PexoPaths::FolderPartGet(program);
    if (windows) return QProcess::startDetached(QStringLiteral("wine"), {program}, folder);
    return QProcess::startDetached(program, {}, folder);
}

// A pet's name names its folder: it must be one plain name.
bool usableFolderName(const QString& name) {
    // The name is joined to the pet room's path, so ".." would name the folder above it and a "/"
    // would name a folder further down.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(QLatin1Char('/')) &&
           !name.contains(QChar(0));
}

}  // namespace

// Gives each link the caller left empty a default, so that the methods can call their links
// without testing them. Questions are then answered with no and the file choice is empty, which
// means nothing is closed or deleted on an unasked yes.
PexoForm::PexoForm(PexoLinks links) : links_(std::move(links)) {
    if (!links_.startProgram) links_.startProgram = startDetached;
    if (!links_.closeWindowOf) links_.closeWindowOf = X11Windows::CloseWindow;
    if (!links_.raiseWindow) links_.raiseWindow = X11Windows::ActivateWindow;
    if (!links_.canSeeWindows) links_.canSeeWindows = [] { return !qEnvironmentVariableIsEmpty("DISPLAY"); };
    const auto nothing = [] {};
    if (!links_.msgOk) links_.msgOk = [](const QString&) {};
    if (!links_.askYesNo) links_.askYesNo = [](const QString&) { return false; };
    if (!links_.askDelete) links_.askDelete = [](const QString&) { return false; };
    if (!links_.beep) links_.beep = nothing;
    if (!links_.chooseFile) links_.chooseFile = [](const QString&, const QString&) { return QString(); };
    if (!links_.openEdit) links_.openEdit = [](int) {};
    if (!links_.openMove) links_.openMove = [](const QString&) { return MoveChoice(); };
    if (!links_.openShare) links_.openShare = nothing;
    if (!links_.minimize) links_.minimize = nothing;
    if (!links_.closeWindow) links_.closeWindow = nothing;
    if (!links_.takeFocus) links_.takeFocus = nothing;
    if (!links_.selectRow) links_.selectRow = [](int) {};
    if (!links_.enableNew) links_.enableNew = [](bool) {};
    if (!links_.listChanged) links_.listChanged = nothing;
    if (!links_.folderChanged) links_.folderChanged = nothing;
    if (!links_.viewChanged) links_.viewChanged = [](int) {};
    if (!links_.sendToMain) links_.sendToMain = [](const QString&) { return false; };
    if (!links_.endOrdered) links_.endOrdered = [] { return false; };
    // Both tables need their columns before a list is loaded: the parser reads as many cells from
    // a line as the table has columns.
    PetListColumns(petList_);
    PetListColumns(workList_);
}

void PexoForm::setPaths(const QString& program) {
    paths_ = PexoPaths::PostPetPathSet(program);
    links_.folderChanged();
}

void PexoForm::makePetRoom() {
    QDir().mkpath(paths_.shared);
}

// Reads the settings, makes sure there is a program, settles an unfinished swap, loads the list
// and last serves the lines that came in meanwhile. False means the form cannot run: the end was
// ordered or no program file was found.
bool PexoForm::load() {
    closedByChannel_ = pSeen_ = false;
    startLines_.clear();
    setPaths(PexoPaths::ProgramPathOrDefault(SettingsStore::GetSetting(T::kApp, T::kSection, T::kKeyProgram)));
    // A setting never saved counts as 1, so sharing is on until it is turned off.
    sharing_.friendBook = number(T::kKeyFriendShare, 1) == 1;
    sharing_.holders = number(T::kKeyHolderShare, 1) == 1;
    awakePet_ = int(number(T::kKeyAwakePet, 0));
    if (!PetFs::IsFile(paths_.program)) {
        // While the file dialog is open, lineArrived keeps wake lines in startLines_ instead of
        // acting on a list that is not loaded.
        starting_ = true;
        HolderCommand();
        starting_ = false;
        // The main program's end closed the dialog: the program ends without "Quit".
        if (links_.endOrdered()) {
            closedByChannel_ = true;
            return false;
        }
        if (!PetFs::IsFile(paths_.program)) return false;
    }
    viewMode_ = number(T::kKeyViewMode, 0) == 0 ? 0 : 2;
    links_.viewChanged(viewMode_);
    makePetRoom();
    // A swap that a killed program left half done is settled first.
    SwapJournal::Recover(paths_.journal);
    PetListLoad(petList_, paths_.petList);
    // The stored row may no longer fit the list: a stored 5 with three rows becomes 0, and the
    // selection is left alone.
    if (awakePet_ > petList_.rowCount() || awakePet_ < 1) {
        awakePet_ = 0;
    } else {
        selected_ = awakePet_;
    }
    links_.listChanged();
    if (selected_ > 0) links_.selectRow(selected_);
    // These lines were acknowledged on arrival, so they go to MailPetWake and not through MailChk,
    // which would send a second "Ack".
    for (const QString& line : std::exchange(startLines_, {})) {
        MailPetWake(line);
        links_.minimize();
    }
    return true;
}

// Says goodbye to the main program, unless that program ordered the end or this one is not
// registered, then offers to put the running pet to sleep through PetReturn in mode 1.
void PexoForm::unload() {
    if (!closedByChannel_ && registered_) {
        // The slot is padded with zeros to four digits: a slot 8 would be sent as "0008". Clearing
        // registered_ afterwards keeps a second call from sending the word again.
        links_.sendToMain(ChannelWord::Quit + QStringLiteral("\t%1").arg(int(SlotMopsel), 4, 10, QLatin1Char('0')));
        registered_ = false;
    }
    if (PetFs::IsFile(paths_.program)) PetReturn(1);
}

// Acts on the first letter of a line: P wakes a pet, Q closes the form, other lines are dropped. A
// Q counts only after a P has been seen, and it sets closedByChannel_ so that unload does not
// answer with "Quit".
void PexoForm::lineArrived(const QString& line) {
    const QString text = line.trimmed();
    if (text.startsWith(QLatin1Char('P')) && starting_) {
        // The pets are not read yet: the main program hears "Ack" at once.
        links_.sendToMain(ChannelWord::Ack);
        startLines_.append(text);
        pSeen_ = true;
    } else if (text.startsWith(QLatin1Char('P'))) {
        MailChk(text);
        pSeen_ = true;
        links_.minimize();
    } else if (text.startsWith(QLatin1Char('Q')) && pSeen_) {
        closedByChannel_ = true;
        links_.closeWindow();
    }
}

void PexoForm::MailChk(const QString& text) {
    links_.sendToMain(ChannelWord::Ack);
    MailPetWake(text);
}

// Takes the kind from field 1 and the caption holding the pet's name from field 2, the fields
// being split at tabs. A pet that is not in the list is passed over silently.
void PexoForm::MailPetWake(const QString& text) {
    QStringList fields(4);
    QOR_Module::FieldSplit(text, fields, QStringLiteral("\t"));
    const QString name = PexoPaths::PetNameFromCaption(fields.value(2));
    const int row = ListPetFind(petList_, PexoRow::kPetName, name, PexoRow::kPetKind, fields.value(1), 0);
    if (row == 0) return;
    // PetCall works on selected_, so the row has to be set before it is called.
    selected_ = row;
    links_.selectRow(row);
    PetCall();
}

// Replaces processList_ with the windows the mask picks and gives the number of rows. Rows and
// names taken from an earlier call no longer belong to the new list.
int PexoForm::find(int mask) {
    processList_ = W::PostPetWindowsFind(mask);
    return int(processList_.size());
}

int PexoForm::runningWindowRow() const {
    const W::FoundWindow* pet = W::FirstPetWindow(processList_);
    // The distance from the start of the list counts from 0 and window rows from 1, so the third
    // entry gives 3; 0 is left to mean no pet's window.
    return pet ? int(pet - processList_.data()) + 1 : 0;
}

QString PexoForm::runningPetName() const {
    const int row = runningWindowRow();
    return row > 0 ? PexoPaths::PetNameFromCaption(processList_[size_t(row - 1)].caption) : QString();
}

// Closes or starts PostPet, or does neither, and then waits for the windows to match. The row goes
// in as the window to close or as the choice of window to wait for, and comes out as the number of
// windows last found. The result is -1 when the wait succeeded and 0 when it ran out or the start
// failed.
int PexoForm::PetAccess(int& row, int mode) {
    int mask = W::kPetWindow;
    std::function<bool(int)> reached = [](int n) { return n > 0; };
    if (mode == kModeClose) {
        if (row >= 1 && row <= int(processList_.size())) links_.closeWindowOf(processList_[size_t(row - 1)].handle);
        // Closing is done when neither a pet's window nor the first setup window is left.
        mask = kMaskSetupOrPet;
        reached = [](int n) { return n == 0; };
    } else if (mode == kModeStart) {
        // Row 0 gives mask 1 and waits for a pet's window; row 1 gives mask 2 and waits for the
        // first setup window.
        mask = row + 1;
        if (!startPostPet()) return 0;
    }
    const bool done = EventWait::until(
        [&] {
            row = find(mask);
            return reached(row);
        },
        links_.canSeeWindows() ? links_.accessWaitMs : 0);
    return done ? -1 : 0;
}

bool PexoForm::startPostPet() {
    if (links_.startProgram(paths_.program)) return true;
    links_.msgOk(T::kPostPetNotStarted);
    return false;
}

// Callers touch the pet's files only after a true result, since PostPet may otherwise still be
// using them. The row is a copy, so PetAccess does not change the caller's number.
bool PexoForm::closePostPet(int windowRow) {
    if (PetAccess(windowRow, kModeClose) == -1) return true;
    links_.msgOk(T::kPostPetStillRuns);
    return false;
}

// Moves the pet in PostPet's folder into the given folder and drops the record of the awake pet in
// the same journal, so that the record and the files change together. The chain stops at the first
// failed step, and the rollback then covers the steps before it.
bool PexoForm::sleepPet(const QString& folder) {
    SwapJournal journal(paths_.journal);
    if (journal.begin() && PetSwap::PetInfoChg(journal, folder, paths_.postPet, sharing_, paths_) &&
        journal.remove(paths_.awakeFile) && journal.commit())
        return true;
    journal.rollback();
    links_.msgOk(T::kSwapUndone + journal.failure());
    return false;
}

// Keeps the awake pet twice: its row number in the settings, for the selection at the next load,
// and its whole row in a file, from which PetUnkownChk learns the folder without relying on the
// list.
void PexoForm::recordAwake(int row) {
    awakePet_ = row;
    saveNumber(T::kKeyAwakePet, row);
    PetListSave(petList_, paths_.awakeFile, row);
}

// Settles a pet whose files were left in PostPet's folder while no window runs. Gives 0 when there
// is none or it was dealt with, -1 when settings lie there but no record says whose they are, and
// 1 when the work failed.
int PexoForm::PetUnkownChk() {
    const QStringList settings =
        QDir(paths_.postPet).entryList({T::kSettingsStem + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    if (settings.isEmpty()) return 0;
    // Loading appends, so without this the first row could still be that of an earlier pet.
    workList_.clearRows();
    PetListLoad(workList_, paths_.awakeFile);
    if (workList_.rowCount() == 0) return -1;
    const QString folder = workList_.cell(1, PexoRow::kPetFolder);
    // No settings in the pet's own folder means they are still with PostPet, so the pet is put to
    // sleep now. If the folder already has them, just the record is removed.
    if (!PetFs::IsFile(folder + T::kSettingsFile)) return sleepPet(folder) ? 0 : 1;
    return PetFs::RemoveAll(paths_.awakeFile) ? 0 : 1;
}

// Ends the running pet and puts it to sleep. Mode 0 goes on to prepare for a new pet, modes 1 and
// 2 stop after the sleep, and mode 2 does not ask before closing. 0 means stopped. In mode 0 the
// other results are 1 and 2, which PetNewCommand uses as the mask of the window to look for: a
// pet's or the first setup window.
int PexoForm::PetReturn(int mode) {
    if (find(kMaskPetOrMain) == 0) {
        const int u = PetUnkownChk();
        if (mode == 1 || mode == 2) return u == 0 ? 1 : 0;
        if (u == 1) return 0;
        int row = 0;
        if (u == -1) {
            links_.msgOk(T::kUnknownPet);
            // Starting PostPet brings up the unknown pet's window, whose caption gives
            // PetNewCommand the name to register.
            PetAccess(row, kModeStart);
            return 1;
        }
        SwapJournal journal(paths_.journal);
        bool ok = journal.begin();
        // The new pet gets copies, so the shared items stay where they are until PetNewCommand
        // moves them. The shared friend book replaces PostPet's, while a holder already there is
        // kept.
        if (ok && sharing_.friendBook && PetFs::Exists(paths_.shared + T::kFriendBook))
            ok = PetFileCopy(journal, paths_.shared + T::kFriendBook, paths_.postPet + T::kFriendBook);
        for (const QString& holder : {T::kReceiveHolder, T::kSendHolder}) {
            if (ok && sharing_.holders && PetFs::Exists(paths_.shared + holder) &&
                !PetFs::Exists(paths_.postPet + holder))
                ok = PetFolderCopy(journal, paths_.shared + holder, paths_.postPet + holder);
        }
        if (!ok || !journal.commit()) {
            journal.rollback();
            links_.msgOk(T::kSwapUndone + journal.failure());
            return 0;
        }
        row = 1;
        PetAccess(row, kModeStart);
        return 2;
    }
    const int windowRow = runningWindowRow();
    const QString name = runningPetName();
    const int listed = ListRowMatch(petList_, PexoRow::kPetName, name, 0);
    if (listed == 0) {
        // In mode 0 a running pet that is not listed is left open, so that PetNewCommand can
        // register it.
        if (mode == 0) return 1;
        if (!closePostPet(1)) return 0;
        PetFs::RemoveAll(paths_.awakeFile);
        return -1;
    }
    if ((mode == 0 || mode == 1) &&
        !links_.askYesNo(T::kEndPostPetFront + name + T::kEndPostPetBack))
        return 0;
    if (!closePostPet(windowRow)) return 0;
    if (!sleepPet(petList_.cell(listed, PexoRow::kPetFolder))) return 0;
    if (mode == 1 || mode == 2) return -1;
    int row = 1;
    PetAccess(row, kModeStart);
    return 2;
}

// Wakes the selected pet, first putting the running one to sleep. If the selected pet already
// runs, its window is just raised.
void PexoForm::PetCall() {
    if (petList_.rowCount() == 0 || selected_ < 1 || selected_ > petList_.rowCount()) return;
    // The chosen row, name and folder are taken now because PetNewCommand below can move selected_
    // to a newly registered pet.
    const int r = selected_;
    const QString name = petList_.cell(r, PexoRow::kPetName);
    const QString folder = petList_.cell(r, PexoRow::kPetFolder);
    // Stays empty when no running pet has to leave; the swap then skips the sleep.
    QString sleeper;
    if (find(W::kPetWindow) == 0) {
        const int u = PetUnkownChk();
        if (u == 1) return;
        if (u == -1) {
            // Files of an unknown pet lie in PostPet's folder, so that pet is registered first and
            // the chosen one is not woken in this call.
            PetNewCommand();
            return;
        }
    } else {
        const QString running = runningPetName();
        if (running == name) {
            links_.raiseWindow(processList_[size_t(runningWindowRow() - 1)].handle);
            return;
        }
        if (ListRowMatch(petList_, PexoRow::kPetName, running, 0) == 0) {
            // The running pet is registered first, so that its files have a
            // folder to sleep in before the chosen pet comes.
            PetNewCommand();
            // PetNewCommand has searched with masks of its own, so the pet's window is looked up
            // afresh before its row is used.
            find(W::kPetWindow);
        }
        const int listed = ListRowMatch(petList_, PexoRow::kPetName, runningPetName(), 0);
        if (runningWindowRow() > 0) {
            if (listed == 0) {
                // A pet still not listed has no folder to sleep in, so the swap stops before its
                // files are touched.
                links_.msgOk(T::kRunningPetNotSaved);
                return;
            }
            if (!closePostPet(runningWindowRow())) return;
            sleeper = petList_.cell(listed, PexoRow::kPetFolder);
        }
    }
    // The running pet's sleep and the chosen pet's wake are one piece of
    // work: when a step fails, every pet is where it was.
    SwapJournal journal(paths_.journal);
    // The sleeper leaves before the chosen pet comes, because both use the same file names in
    // PostPet's folder. The awake record is replaced inside the journal too, so a rollback covers
    // it along with the files.
    const bool woke =
        journal.begin() &&
        (sleeper.isEmpty() || PetSwap::PetInfoChg(journal, sleeper, paths_.postPet, sharing_, paths_)) &&
        PetSwap::PetInfoChg(journal, paths_.postPet, folder, sharing_, paths_) && journal.remove(paths_.awakeFile) &&
        journal.write(paths_.awakeFile, PetListBytes(petList_, r)) && journal.commit();
    if (!woke) {
        journal.rollback();
        links_.msgOk(T::kSwapUndone + journal.failure());
        return;
    }
    // Memory and settings follow only after the commit; the record file was already written by the
    // journal, so recordAwake is not needed here.
    awakePet_ = r;
    saveNumber(T::kKeyAwakePet, r);
    int row = 0;
    PetAccess(row, kModeStart);
}

// Registers the pet that PostPet shows, or leads the user through PostPet's setup for a new one
// and registers the result. PetReturn decides which: 1 for a pet's window, 2 for the setup.
void PexoForm::PetNewCommand() {
    const int m = PetReturn(0);
    if (m == 0) return;
    // The New command stays off during the waits below, so that it is not started a second time;
    // nothing returns before the last line turns it on again.
    links_.enableNew(false);
    int n = find(m);
    bool go = true;
    if (m == 2) {
        EventWait::until([&] { return find(kMaskSetups) == 0; }, -1);
        EventWait::pumpOnce();
        // With the setup windows gone, a missing main window means no pet came of it, and there is
        // nothing to register.
        n = find(W::kMainWindow);
        if (n == 0) {
            go = false;
        } else {
            // Mode 2 just waits; n becomes the number of pet windows found and stays 0 when none
            // came.
            PetAccess(n, 2);
        }
    }
    if (go && n > 0) {
        const QString name = runningPetName();
        if (!name.isEmpty()) {
            int row = ListRowMatch(petList_, PexoRow::kPetName, name, 0);
            if (row == 0 && usableFolderName(name)) {
                // The shared items are moved and not copied: while a pet is awake they lie in
                // PostPet's folder and the shared folder goes without, as after an ordinary wake.
                // The new pet's folder keeps these as its spares.
                const QString folder = paths_.petRoom + name + QLatin1Char('/');
                QDir().mkpath(folder);
                SwapJournal journal(paths_.journal);
                bool ok = journal.begin();
                if (ok && sharing_.friendBook && PetFs::Exists(paths_.shared + T::kFriendBook))
                    ok = PetFileMove(journal, paths_.shared + T::kFriendBook, folder + T::kFriendBook);
                for (const QString& holder : {T::kReceiveHolder, T::kSendHolder}) {
                    if (ok && sharing_.holders && PetFs::Exists(paths_.shared + holder))
                        ok = PetFolderMove(journal, paths_.shared + holder, folder + holder);
                }
                if (ok) ok = journal.commit();
                if (!ok) {
                    journal.rollback();
                    links_.msgOk(T::kSwapUndone + journal.failure());
                }
                // Row 0 appends a row. This also happens when the move above failed, which has
                // been told and taken back by then.
                row = PetRowSet(petList_, QString(), name, folder, 0);
                PetListSave(petList_, paths_.petList, 0);
                links_.listChanged();
                links_.takeFocus();
                links_.msgOk(T::kNewPetRegistered);
                selected_ = row;
                links_.selectRow(row);
                links_.openEdit(row);
            }
            // A pet that was already listed is recorded as well, so that PetUnkownChk can later
            // find its folder.
            if (row > 0) recordAwake(row);
        }
    }
    links_.enableNew(true);
}

// Brings a pet over from another PostPet folder, the one holding settingsFile. The settings file
// is copied, the friend book is joined or copied, and the mail holders are moved, all in one
// journal.
void PexoForm::PetHolderMove(bool friendBook, bool holders, const QString& settingsFile, const QString& postPet) {
    const QString old = PexoPaths::FolderPartGet(settingsFile);
    if (old.isEmpty() || !PetFs::IsFile(settingsFile)) return;
    SwapJournal journal(paths_.journal);
    bool ok = journal.begin() && PetFileCopy(journal, settingsFile, postPet + PexoPaths::FilePartGet(settingsFile));
    if (ok && friendBook && PetFs::IsFile(old + T::kFriendBook)) {
        if (PetFs::IsFile(postPet + T::kFriendBook)) {
            // One book: ours, then every byte of the other; written whole
            // beside it before it takes the old one's place.
            QByteArray joined = PetFs::BytesFrom(postPet + T::kFriendBook, 1, kFriendBookRoom);
            // A book of 300 bytes joined with one of 200 gives 500, with ours first.
            joined += PetFs::BytesFrom(old + T::kFriendBook, 1, kFriendBookRoom);
            const QString fresh = postPet + QStringLiteral(".mopsel-join-") + T::kFriendBook;
            ok = journal.write(fresh, joined) && PetFileMove(journal, fresh, postPet + T::kFriendBook);
        } else {
            ok = PetFileCopy(journal, old + T::kFriendBook, postPet + T::kFriendBook);
        }
    }
    bool holderClash = false;
    if (ok && holders && PetFs::IsFolder(old + T::kReceiveHolder)) {
        // Whatever lies at the target stays: the holders do not move.
        if (PetFs::Exists(postPet + T::kReceiveHolder)) {
            // A clash is no failure: the settings and the friend book are still committed, and the
            // user is told about the holders afterwards.
            holderClash = true;
        } else {
            // The receive holder decides for the pair: the send holder moves only after it has
            // moved.
            ok = PetFolderMove(journal, old + T::kReceiveHolder, postPet + T::kReceiveHolder);
            if (ok && PetFs::IsFolder(old + T::kSendHolder))
                ok = PetFolderMove(journal, old + T::kSendHolder, postPet + T::kSendHolder);
        }
    }
    if (ok) ok = journal.commit();
    if (!ok) {
        journal.rollback();
        links_.msgOk(T::kSwapUndone + journal.failure());
        return;
    }
    if (holderClash) links_.msgOk(T::kHolderAtTarget);
}

void PexoForm::PetMoveCommand() {
    // The current pet must leave PostPet's folder before another's files arrive. Any result but 0
    // goes on, including the -1 for a pet that was closed.
    if (PetReturn(1) == 0) return;
    const MoveChoice choice = links_.openMove(paths_.postPet);
    if (!choice.ok) return;
    PetHolderMove(choice.friendBook, choice.holders, choice.settingsFile, paths_.postPet);
    // The files just brought in have no awake record, so PetUnkownChk reports an unknown pet and
    // PostPet is started to learn its name.
    PetNewCommand();
}

void PexoForm::HolderCommand() {
    const QString path = links_.chooseFile(paths_.postPet, T::kProgramPattern);
    if (links_.endOrdered()) return;
    // Only the form of the path is tested here; load checks afterwards that the file exists. A
    // cancelled dialog leaves the saved program as it was.
    if (!AllDEF::WildcardMatch(path, T::kProgramPathPattern)) {
        links_.msgOk(T::kNoPostPet);
        return;
    }
    SettingsStore::SaveSetting(T::kApp, T::kSection, T::kKeyProgram, path);
    setPaths(path);
    makePetRoom();
}

// Opens the sharing choice only when PostPet is not running and no friend book lies in its folder.
// A sleep uses these settings to decide where each item goes, so a change while a pet is awake
// would send its items elsewhere than they came from.
void PexoForm::ShareCommand() {
    const bool running = find(kMaskPetOrMain) > 0;
    QString refusal;
    if (PetFs::Exists(paths_.postPet + T::kFriendBook)) {
        refusal = running ? T::kShareWhileRunning : T::kShareNotEndedByUs;
    } else if (running) {
        refusal = T::kShareWhileRunning;
    } else {
        links_.openShare();
        return;
    }
    links_.msgOk(refusal + QStringLiteral("\r\n") + T::kShareHowTo);
}

void PexoForm::EditCommand() {
    if (petList_.rowCount() == 0 || selected_ < 1) return;
    links_.openEdit(selected_);
}

void PexoForm::ViewCommand(int entry) {
    const int mode = entry == 0 ? 0 : 2;
    // The window hears of the choice even when it is the current one; only a real change is saved.
    links_.viewChanged(mode);
    if (mode == viewMode_) return;
    viewMode_ = mode;
    saveNumber(T::kKeyViewMode, mode);
}

void PexoForm::EditRegister(int row, const QString& kind, const QString& name, const QString& folder) {
    if (row < 1 || row > petList_.rowCount()) return;
    // The stored folder ends with "/", so the same folder given without it counts as a change and
    // is written again.
    if (kind == petList_.cell(row, PexoRow::kPetKind) && name == petList_.cell(row, PexoRow::kPetName) &&
        folder == petList_.cell(row, PexoRow::kPetFolder))
        return;
    PetRowSet(petList_, kind, name, folder, row);
    PetListSave(petList_, paths_.petList, 0);
    links_.listChanged();
    if (registered_) links_.sendToMain(ChannelWord::PostPetEdit);
}

// Deletes a pet's folder only when it lies inside the pet room and is neither PostPet's folder nor
// the shared one or a part of it. The path comes from a list cell that can be edited, so it could
// name anything.
bool PexoForm::PetFolderDelete(const QString& folder) {
    const QString bare = PetFs::Bare(folder);
    if (!PetFs::StrictlyInside(bare, paths_.petRoom) || bare == PetFs::Bare(paths_.shared) ||
        PetFs::StrictlyInside(bare, paths_.shared) || bare == PetFs::Bare(paths_.postPet)) {
        links_.msgOk(T::kDeleteRefused + folder);
        return false;
    }
    return PetFs::RemoveAll(bare);
}

// False is kept for the running pet, which may not be deleted; a row outside the list or a "no" to
// the question also gives true.
bool PexoForm::EditDelete(int row) {
    if (row < 1 || row > petList_.rowCount()) return true;
    const bool running = find(W::kPetWindow) > 0;
    if (running && ListRowMatch(petList_, PexoRow::kPetName, runningPetName(), 0) == row) {
        links_.beep();
        links_.msgOk(T::kActivePetNoDelete);
        return false;
    }
    if (!links_.askDelete(T::kReallyDelete)) return true;
    const QString name = petList_.cell(row, PexoRow::kPetName);
    const QString folder = petList_.cell(row, PexoRow::kPetFolder);
    if (!folder.isEmpty()) PetFolderDelete(folder);
    // A record still naming the deleted pet would make PetUnkownChk put files to sleep in a folder
    // that is gone.
    if (!running) {
        workList_.clearRows();
        PetListLoad(workList_, paths_.awakeFile);
        for (int r = 1; r <= workList_.rowCount(); ++r) {
            if (workList_.cell(r, PexoRow::kPetName) == name) {
                PetFs::RemoveAll(paths_.awakeFile);
                break;
            }
        }
    }
    petList_.removeRow(row);
    // Deleting the last of three rows while it is selected moves the selection to row 2; an
    // emptied list gives 0, meaning none.
    if (selected_ > petList_.rowCount()) selected_ = petList_.rowCount();
    PetListSave(petList_, paths_.petList, 0);
    links_.listChanged();
    return true;
}

// Takes effect at the next swap, which reads sharing_, and is stored as 1 or 0 for load to read
// back.
void PexoForm::ShareSet(bool friendBook, bool holders) {
    sharing_.friendBook = friendBook;
    sharing_.holders = holders;
    saveNumber(T::kKeyFriendShare, friendBook ? 1 : 0);
    saveNumber(T::kKeyHolderShare, holders ? 1 : 0);
}
