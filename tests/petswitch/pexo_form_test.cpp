/*
 * Drives a PexoForm against a temporary PostPet folder and a faked outer window, and judges
 * waking, swapping, registering, deleting and sharing by the files left on disk and by what the
 * form asked for. The fixture's windows_ is the state both sides share: the form sees it as the
 * open windows, the faked program start adds to it and the faked close takes from it. A test
 * builds its form from links(), calls load(), mostly lists two pets with twoPets(), then sets up a
 * situation and gives one command. Settings and the window source are reached through static
 * calls, so they are written afresh before each test and the window source is taken out
 * afterwards.
 */
#include "foundation/settings/settings_store.h"
#include "foundation/tables/rows/pexo_row.h"
#include "petswitch/pet_list.h"
#include "petswitch/pexo_form.h"
#include "petswitch/swap_journal.h"
#include "platform/x11_windows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "tests/petswitch/pet_test_files.h"

#include <gtest/gtest.h>

using pettest::get;
using pettest::put;

// A PostPet folder with pets, a PostPet that shows the awake pet's window
// when started and closes when asked (or refuses), and a record of what the
// window was asked.
class PexoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = dir_.path() + "/So-net/";
        // Only the file's presence counts here, not its content. A stored path that names no file
        // makes load() ask for PostPet, as the first-start test below uses on purpose.
        put(root_ + "PostPet20.exe", "program");
        SettingsStore::SaveSetting("Mopsel", "PexoForm", "ペット実行", root_ + "PostPet20.exe");
        SettingsStore::SaveSetting("Mopsel", "PexoForm", "おともだち帳管理", "0");
        SettingsStore::SaveSetting("Mopsel", "PexoForm", "メールホルダー管理", "0");
        SettingsStore::SaveSetting("Mopsel", "PexoForm", "活動ペット", "0");
        // The source reads windows_ at the moment it is called, so a test changes what the form
        // sees just by changing the vector, even from a timer while a command is still running.
        X11Windows::SetWindowSource([this] {
            X11Windows::WindowList list;
            list.windows = windows_;
            return list;
        });
    }
    // The source holds a pointer to this fixture, which is destroyed after the test. Left in
    // place, the next look at the windows would read freed memory.
    void TearDown() override { X11Windows::SetWindowSource(std::nullopt); }

    // The lambdas capture the fixture, so a form built from them must not outlive it. A test that
    // needs another answer replaces single links in the returned value before it constructs its
    // form, because the form is given the links at construction.
    PexoLinks links() {
        PexoLinks l;
        l.msgOk = [this](const QString& t) { messages_ << t; };
        l.askYesNo = [this](const QString& t) {
            messages_ << t;
            return yes_;
        };
        // A copy of the question above: a deletion is recorded in messages_ and answered by yes_
        // just like an ordinary question.
        l.askDelete = l.askYesNo;
        l.sendToMain = [this](const QString& line) {
            sent_ << line;
            return true;
        };
        l.closeWindow = [this] { closed_ = true; };
        l.startProgram = [this](const QString& program) {
            started_ << program;
            // The new window is named after the pet whose settings file lies in PostPet's folder
            // at this moment. Files moved too late would therefore show up as the wrong pet's
            // window. Handle 99 sets windows opened here apart from those the tests push
            // themselves.
            const QByteArray pet = get(root_ + "PostPet設定.ppc");
            windows_.push_back({99, 0, "PostPet（" + QString::fromUtf8(pet) + "）のお部屋", true});
            return true;
        };
        l.closeWindowOf = [this](quint64 handle) {
            // On a refusal the window stays in the list while the link still returns true, so the
            // return value does not tell the form that PostPet has gone. It must look at the
            // windows again.
            if (!refuseClose_) std::erase_if(windows_, [&](const auto& w) { return w.handle == handle; });
            return true;
        };
        l.raiseWindow = [this](quint64 handle) {
            raised_ << handle;
            return true;
        };
        l.canSeeWindows = [] { return true; };
        l.accessWaitMs = 300;
        return l;
    }

    // Pets Mimi (awake in PostPet's folder) and Kuma (asleep), listed.
    void twoPets(PexoForm& form) {
        const QString room = root_ + "ペットの部屋/";
        for (const char* item : {"PostPet設定.ppc", "おともだち帳", "受信フォルダ/1"}) {
            // The settings file holds the bare pet name, because startProgram above puts its
            // content into the window title. The other items hold "Mimi's" or "Kuma's", so a file
            // that ends up with the wrong pet is noticed by its content.
            put(root_ + item, item == QString("PostPet設定.ppc") ? "Mimi" : "Mimi's");
            put(room + "Kuma/" + item, item == QString("PostPet設定.ppc") ? "Kuma" : "Kuma's");
        }
        // Mimi's own folder stays empty: while she is awake her files are in PostPet's folder, and
        // a swap has to bring them here.
        QDir().mkpath(room + "Mimi");
        // Row 0 appends, so Mimi becomes row 1 and Kuma row 2. The tests rely on these numbers
        // when they select a row or check awakePet().
        PexoModule::PetRowSet(form.petList(), "CAT", "Mimi", room + "Mimi/", 0);
        PexoModule::PetRowSet(form.petList(), "BEAR", "Kuma", room + "Kuma/", 0);
        // With 0 the whole list is written, with 1 only that row. The awake file thus holds a
        // single row, Mimi's, matching the files laid out above.
        PexoModule::PetListSave(form.petList(), form.paths().petList, 0);
        PexoModule::PetListSave(form.petList(), form.paths().awakeFile, 1);
    }

    QTemporaryDir dir_;
    QString root_;
    std::vector<X11Windows::TopWindow> windows_;
    QStringList messages_, sent_, started_;
    QList<quint64> raised_;
    bool yes_ = true;
    bool refuseClose_ = false;
    bool closed_ = false;
};

TEST_F(PexoFixture, ChannelWordsWakeOnlyAListedPetAndQuitOnlyAfterAPostPetLine) {
    PexoForm form(links());
    ASSERT_TRUE(form.load());
    twoPets(form);
    form.setRegistered(true);
    form.lineArrived("Q");
    EXPECT_FALSE(closed_) << "a Q before any P is no order to end";
    struct Case {
        const char* line;
        bool wakes;
    } cases[] = {
        {"PostPet\tCAT\tぽすぺ\tx", false},         // no parentheses: an empty name
        {"PostPet\tCAT\tぽすぺ（Kuma）\tx", false},  // Kuma is no cat
        {"PostPet\tbear\tぽすぺ（kuma）\tx", true},
    };
    // The cases share one form and run in order. Each line is answered with "Ack" whether or not
    // it wakes a pet. In the last one "bear" and "kuma" match the listed BEAR and Kuma despite the
    // letter case, and the checks after the loop rest on Kuma being out by then.
    for (const Case& c : cases) {
        sent_.clear();
        started_.clear();
        form.lineArrived(c.line);
        EXPECT_EQ(sent_, QStringList{"Ack"}) << c.line;
        EXPECT_EQ(!started_.isEmpty(), c.wakes) << c.line;
    }
    EXPECT_EQ(get(root_ + "PostPet設定.ppc"), "Kuma");
    EXPECT_EQ(form.awakePet(), 2);
    // An unknown word leaves the form open. The "Q" after it counts, in spite of its leading
    // blank, since PostPet lines have come by now.
    form.lineArrived("x");
    EXPECT_FALSE(closed_);
    form.lineArrived(" Q");
    EXPECT_TRUE(closed_);
    sent_.clear();
    // Without Kuma's window there is no running pet to ask about, so unload() is tested only for
    // what it sends.
    windows_.clear();
    form.unload();
    EXPECT_EQ(sent_, QStringList()) << "ended by the main program: no Quit";
}

// A first start asks where PostPet is once the slot is held. A "PostPet"
// line that comes meanwhile is answered at once and wakes its pet once the
// pets are read; the main program's end closes the search, says nothing
// more and ends without "Quit"; a search the family cancels says so and
// ends with "Quit".
TEST_F(PexoFixture, AFirstStartsSearchForPostPetTakesTheMainProgramsLines) {
    {
        // This form serves only to put the pets and their lists on disk. The forms in the loop
        // start without a usable program path and can read these pets only after PostPet has been
        // chosen.
        PexoForm lister(links());
        ASSERT_TRUE(lister.load());
        twoPets(lister);
    }
    struct Case {
        const char* why;
        const char* line;   // sent while the family looks for PostPet
        bool ended;         // the main program's end meanwhile
        bool chosen;        // PostPet is chosen
        QStringList sentAtStart;
        bool loaded;
        QStringList messages;
        QStringList sentAtClose;
    };
    const Case cases[] = {
        {"a PostPet line meanwhile", "PostPet\tbear\tぽすぺ（kuma）\tx", false, true, {"Ack"}, true, {},
         {"Quit\t0007"}},
        {"the main program's end meanwhile", nullptr, true, false, {}, false, {}, {}},
        {"the search cancelled", nullptr, false, false, {}, false, {"ポストペットがありまあせん。再度確認してください"},
         {"Quit\t0007"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Set again for each case, so that no case depends on a path left by the one before. The
        // folder does not exist, which is what makes load() start the search.
        SettingsStore::SaveSetting("Mopsel", "PexoForm", "ペット実行", dir_.path() + "/gone/PostPet20.exe");
        sent_.clear();
        messages_.clear();
        started_.clear();
        bool ended = false;
        int minimized = 0;
        // The chooser needs the form, but the form is built from the links that contain the
        // chooser. The pointer breaks this circle: it is null here, is set right after
        // construction, and is first used when load() calls chooseFile.
        PexoForm* form = nullptr;
        PexoLinks l = links();
        l.endOrdered = [&] { return ended; };
        l.minimize = [&] { ++minimized; };
        l.chooseFile = [&](const QString&, const QString&) {
            if (c.line) form->lineArrived(QString::fromUtf8(c.line));
            EXPECT_EQ(sent_, c.sentAtStart) << "answered while the family looks";
            EXPECT_TRUE(started_.isEmpty()) << "no wake before the pets are read";
            // Set while the chooser is still open, so the form can learn of the end only by asking
            // endOrdered during or after the search. An empty choice alone would count as a
            // cancelled search and bring up the message of the third case.
            ended = c.ended;
            return c.chosen ? root_ + "PostPet20.exe" : QString();
        };
        PexoForm first(l);
        form = &first;
        first.setRegistered(true);
        EXPECT_EQ(first.load(), c.loaded);
        EXPECT_EQ(messages_, c.messages);
        if (c.line) {
            EXPECT_EQ(started_.size(), 1) << "the pet named is woken once the pets are read";
            EXPECT_EQ(get(root_ + "PostPet設定.ppc"), "Kuma");
            EXPECT_EQ(minimized, 1);
            // Removes the window that the wake opened. Otherwise unload() would have a running pet
            // to deal with, and the next case would start with Kuma's window still up.
            windows_.clear();
        }
        sent_.clear();
        first.unload();
        EXPECT_EQ(sent_, c.sentAtClose);
    }
}

TEST_F(PexoFixture, WakingMovesThePetsAndRecordsTheAwakeOne) {
    PexoForm form(links());
    ASSERT_TRUE(form.load());
    twoPets(form);
    const QString room = root_ + "ペットの部屋/";
    form.setSelectedRow(2);
    form.PetCall();
    // A wake is two moves: Mimi's files leave PostPet's folder for her own, then Kuma's take their
    // place. The checks cover both, including a file inside a mail folder, so neither a lost file
    // nor an overwritten one goes unnoticed.
    EXPECT_EQ(get(root_ + "PostPet設定.ppc"), "Kuma");
    EXPECT_EQ(get(root_ + "おともだち帳"), "Kuma's");
    EXPECT_EQ(get(root_ + "受信フォルダ/1"), "Kuma's");
    EXPECT_EQ(get(room + "Mimi/PostPet設定.ppc"), "Mimi");
    EXPECT_EQ(get(room + "Mimi/受信フォルダ/1"), "Mimi's");
    EXPECT_EQ(started_.size(), 1);
    EXPECT_EQ(SettingsStore::GetSetting("Mopsel", "PexoForm", "活動ペット"), "2");
    // The awake record is read back from disk into a table of its own, since the form's list would
    // not show what was written. The columns have to be set up before the load.
    Table exec;
    PexoModule::PetListColumns(exec);
    PexoModule::PetListLoad(exec, form.paths().awakeFile);
    ASSERT_EQ(exec.rowCount(), 1);
    EXPECT_EQ(exec.cell(1, PexoRow::kPetName), "Kuma");

    // The pet that runs is only brought to the front.
    started_.clear();
    form.PetCall();
    EXPECT_EQ(raised_, QList<quint64>{99});
    EXPECT_TRUE(started_.isEmpty());

    // Mimi comes back: PostPet is closed without a question, Kuma sleeps.
    form.setSelectedRow(1);
    form.PetCall();
    EXPECT_EQ(messages_, QStringList());
    EXPECT_EQ(get(root_ + "PostPet設定.ppc"), "Mimi");
    EXPECT_EQ(get(room + "Kuma/PostPet設定.ppc"), "Kuma");
    EXPECT_EQ(get(room + "Kuma/受信フォルダ/1"), "Kuma's");
}

TEST_F(PexoFixture, APostPetThatDoesNotCloseStopsTheSwap) {
    PexoForm form(links());
    ASSERT_TRUE(form.load());
    twoPets(form);
    // The title names Mimi as running, so PostPet has to be closed before any file moves. Because
    // it stays open, PetCall must leave both pets' files as they are and start nothing: a running
    // PostPet may still be using them.
    windows_.push_back({5, 0, "PostPet（Mimi）のお部屋", true});
    refuseClose_ = true;
    form.setSelectedRow(2);
    form.PetCall();
    EXPECT_EQ(messages_, QStringList{"PostPetが終了しませんでした。ペットの入れ替えはしていません。"});
    EXPECT_EQ(get(root_ + "PostPet設定.ppc"), "Mimi");
    EXPECT_EQ(get(root_ + "ペットの部屋/Kuma/PostPet設定.ppc"), "Kuma");
    EXPECT_TRUE(started_.isEmpty());
}

TEST_F(PexoFixture, ClosingAsksBeforeEndingAListedPet) {
    PexoForm form(links());
    ASSERT_TRUE(form.load());
    twoPets(form);
    windows_.push_back({5, 0, "PostPet（Mimi）のお部屋", true});
    form.setRegistered(true);
    // Answering No keeps the window and Mimi's files in place, yet the main program has already
    // been told "Quit". The goodbye does not depend on the answer about the pet.
    yes_ = false;
    form.unload();
    EXPECT_EQ(sent_, QStringList{"Quit\t0007"});
    EXPECT_EQ(messages_, QStringList{"ポストペットMimiを終了します"});
    EXPECT_EQ(windows_.size(), 1u);
    EXPECT_EQ(get(root_ + "PostPet設定.ppc"), "Mimi");
    yes_ = true;
    // The same form can be unloaded a second time. With Yes the window closes, Mimi's files return
    // to her own folder and the awake file is removed, since no pet is out any longer.
    form.unload();
    EXPECT_TRUE(windows_.empty());
    EXPECT_EQ(get(root_ + "ペットの部屋/Mimi/PostPet設定.ppc"), "Mimi");
    EXPECT_FALSE(QFile::exists(form.paths().awakeFile));
}

TEST_F(PexoFixture, OnlyAPetsOwnFolderInThePetRoomIsDeleted) {
    PexoForm form(links());
    ASSERT_TRUE(form.load());
    const QString room = form.paths().petRoom;
    put(room + "Pet/x", "x");
    put(room + "共有/inner/x", "x");
    put(dir_.path() + "/outside/x", "x");
    // The link sits in the pet room like a pet's folder but leads elsewhere. Removing through it
    // would destroy files outside, which the check after the loop looks for.
    QFile::link(dir_.path() + "/outside", room + "Link");
    // Only an absolute path to a real folder directly inside the pet room, other than the shared
    // one, may go. The path with "../../" begins with the pet room's text, but two steps up from
    // So-net/ペットの部屋/ lead to the temporary folder, so it names outside/. The one permitted case
    // comes last, and each refusal must give one message.
    struct Case {
        QString folder;
        bool deleted;
    } cases[] = {
        {room, false},
        {room + "共有/", false},
        {room + "共有/inner/", false},
        {root_, false},
        {dir_.path() + "/outside/", false},
        {room + "../../outside/", false},
        {room + "Link/", false},
        {"ペットの部屋/Pet/", false},
        {room + "Pet/", true},
    };
    for (const Case& c : cases) {
        messages_.clear();
        EXPECT_EQ(form.PetFolderDelete(c.folder), c.deleted) << c.folder.toStdString();
        EXPECT_EQ(messages_.size(), c.deleted ? 0 : 1) << c.folder.toStdString();
    }
    EXPECT_TRUE(QFile::exists(dir_.path() + "/outside/x"));
    EXPECT_TRUE(QFile::exists(room + "共有/inner/x"));
    EXPECT_FALSE(QFile::exists(room + "Pet"));
}

TEST_F(PexoFixture, SharingIsChangedOnlyWhileNoPetIsOut) {
    PexoForm form(links());
    ASSERT_TRUE(form.load());
    int opened = 0;
    // A running PostPet is tested first: with both conditions true the first case gets the message
    // about the running program. The friend book matters only when nothing runs; its presence in
    // PostPet's folder then means that a pet was not put away.
    struct Case {
        bool friendBookInPostPet;
        bool running;
        const char* refusal;
    } cases[] = {
        {true, true, "PostPetが活動中は、共有の変更はできません"},
        {true, false, "Mopselを使用してPostPetを終了していないので変更することができません"},
        {false, true, "PostPetが活動中は、共有の変更はできません"},
        {false, false, nullptr},
    };
    for (const Case& c : cases) {
        PexoLinks l = links();
        l.openShare = [&] { ++opened; };
        PexoForm f(l);
        ASSERT_TRUE(f.load());
        QFile::remove(root_ + "おともだち帳");
        if (c.friendBookInPostPet) put(root_ + "おともだち帳", "b");
        windows_.clear();
        // This title carries no pet name. Any PostPet window found blocks the change, not just a
        // pet's room.
        if (c.running) windows_.push_back({1, 0, "PostPet for Windows 2.0", true});
        messages_.clear();
        opened = 0;
        f.ShareCommand();
        if (c.refusal) {
            EXPECT_EQ(messages_, QStringList{QString(c.refusal) + "\r\n共有を変更する場合は必ず、Mopselから終了してください。"});
            EXPECT_EQ(opened, 0);
        } else {
            EXPECT_EQ(messages_, QStringList());
            EXPECT_EQ(opened, 1);
        }
    }
}

TEST_F(PexoFixture, AStoredAwakePetBeyondTheListIsForgottenAtStart) {
    struct Case {
        const char* stored;
        int awake;
    } cases[] = {{"5", 0}, {"-1", 0}, {"0", 0}, {"2", 2}};
    for (const Case& c : cases) {
        SettingsStore::SaveSetting("Mopsel", "PexoForm", "活動ペット", c.stored);
        PexoForm form(links());
        PexoForm lister(links());
        ASSERT_TRUE(lister.load());
        // The pets are written on the first pass only; later passes find them on disk. With three
        // rows, 2 is a real row, 5 lies beyond the end, and -1 and 0 name no row.
        if (lister.petList().rowCount() == 0) {
            twoPets(lister);
            PexoModule::PetRowSet(lister.petList(), "HAM", "Hamu", root_ + "ペットの部屋/Hamu/", 0);
            // twoPets() saved the list before Hamu was added, so it has to be saved once more for
            // the other form to read three rows.
            PexoModule::PetListSave(lister.petList(), lister.paths().petList, 0);
        }
        ASSERT_TRUE(form.load());
        EXPECT_EQ(form.awakePet(), c.awake) << c.stored;
        EXPECT_EQ(form.selectedRow(), c.awake) << c.stored;
    }
}

TEST_F(PexoFixture, DeletingAPetTakesItsFolderAndItsAwakeRecord) {
    // The field closes is what EditDelete returns, whether the edit window may close. That is not
    // the same as a deletion: No deletes nothing and still returns true, and only the refusal for
    // a running pet returns false.
    struct Case {
        int row;
        bool yes;
        bool running;  // Kuma's PostPet window is up
        bool awakeFileGoes;
        bool closes;
    } cases[] = {
        {2, false, false, false, true},  // No: everything stays
        {2, true, true, false, false},   // the running pet: refused
        {2, true, false, false, true},   // another pet than the recorded one
        {1, true, false, true, true},    // the recorded pet
    };
    for (const Case& c : cases) {
        // The last case may have deleted a pet, and the saved lists lie under this folder too.
        // Starting from nothing makes twoPets() give rows 1 and 2 again.
        QDir(root_).removeRecursively();
        put(root_ + "PostPet20.exe", "program");
        PexoForm form(links());
        ASSERT_TRUE(form.load());
        twoPets(form);
        windows_.clear();
        // Kuma counts as running because of this window, although the awake file names Mimi. The
        // refusal goes by the window, not by the record.
        if (c.running) windows_.push_back({5, 0, "PostPet（Kuma）のお部屋", true});
        yes_ = c.yes;
        const QString folder = form.petList().cell(c.row, PexoRow::kPetFolder);
        const QString name = form.petList().cell(c.row, PexoRow::kPetName);
        // Gives the folder a nested file, so the deletion has to take a whole tree. Mimi's folder
        // would otherwise be empty.
        put(folder + "受信フォルダ/1", "mail");
        EXPECT_EQ(form.EditDelete(c.row), c.closes);
        const bool gone = c.yes && !c.running;
        EXPECT_EQ(QFile::exists(folder), !gone) << c.row;
        EXPECT_EQ(form.petList().rowCount(), gone ? 1 : 2);
        Table saved;
        PexoModule::PetListColumns(saved);
        PexoModule::PetListLoad(saved, form.paths().petList);
        // ListRowMatch gives 0 when no row matches, since rows count from 1. The saved file is
        // searched, so a pet removed only from the shown list would fail here.
        EXPECT_EQ(PexoModule::ListRowMatch(saved, PexoRow::kPetName, name, 0) == 0, gone);
        EXPECT_EQ(QFile::exists(form.paths().awakeFile), !c.awakeFileGoes);
    }
}

TEST_F(PexoFixture, AnEditSavesAndTellsOnlyWhatChanged) {
    PexoForm form(links());
    ASSERT_TRUE(form.load());
    twoPets(form);
    form.setRegistered(true);
    // With the file gone, its return is proof of a save. Registering the same values must neither
    // write it nor send a line.
    QFile::remove(form.paths().petList);
    const QString folder = form.petList().cell(1, PexoRow::kPetFolder);
    form.EditRegister(1, "CAT", "Mimi", folder);
    EXPECT_FALSE(QFile::exists(form.paths().petList));
    EXPECT_EQ(sent_, QStringList());
    // The folder is given without its closing slash and stored with one. Paths elsewhere are built
    // by appending a file name directly to the folder.
    form.EditRegister(1, "CAT", "Mimi", root_ + "elsewhere");
    EXPECT_EQ(form.petList().cell(1, PexoRow::kPetFolder), root_ + "elsewhere/");
    EXPECT_TRUE(QFile::exists(form.paths().petList));
    EXPECT_EQ(sent_, QStringList{"PostPetEdit"});
}

TEST_F(PexoFixture, APetMovedInFromAnotherPostPetJoinsTheFriendBooks) {
    PexoForm form(links());
    ASSERT_TRUE(form.load());
    const QString old = dir_.path() + "/old/";
    put(old + "PostPet設定.ppc", "Old");
    put(old + "おともだち帳", "old friends");
    put(old + "受信フォルダ/1", "old mail");
    put(old + "送信フォルダ/1", "old sent");
    put(root_ + "おともだち帳", "our friends, ");
    // The first flag asks for the friend book, the second for the mail holders. The friend book is
    // joined to the one already there, old bytes after ours, while the holders are moved whole and
    // vanish from the old place.
    form.PetHolderMove(true, true, old + "PostPet設定.ppc", root_);
    EXPECT_EQ(get(root_ + "PostPet設定.ppc"), "Old");
    EXPECT_EQ(get(root_ + "おともだち帳"), "our friends, old friends");
    EXPECT_EQ(get(root_ + "受信フォルダ/1"), "old mail");
    EXPECT_EQ(get(root_ + "送信フォルダ/1"), "old sent");
    EXPECT_FALSE(QFile::exists(old + "受信フォルダ"));
    EXPECT_EQ(messages_, QStringList());

    // Holders already here: they are not mixed.
    put(old + "受信フォルダ/2", "more");
    // The target holds a file 1 and the source a file 2, so no names collide. The move is still
    // refused, because the presence of the holder folder decides, and the source keeps its mail.
    form.PetHolderMove(false, true, old + "PostPet設定.ppc", root_);
    EXPECT_EQ(messages_, QStringList{"移動先にメールホルダーが存在しています。移動できません"});
    EXPECT_EQ(get(old + "受信フォルダ/2"), "more");
    EXPECT_EQ(get(root_ + "おともだち帳"), "our friends, old friends");
}

TEST_F(PexoFixture, ANewPetIsRegisteredAfterPostPetsSetUp) {
    // With both settings on, friend book and mail holders are kept in the shared folder between
    // pets, so the form has to hand them to PostPet before the set-up starts.
    SettingsStore::SaveSetting("Mopsel", "PexoForm", "おともだち帳管理", "1");
    SettingsStore::SaveSetting("Mopsel", "PexoForm", "メールホルダー管理", "1");
    PexoLinks l = links();
    int edited = 0;
    l.openEdit = [&](int row) { edited = row; };
    // PostPet without a pet: its set-up windows, then the new pet's.
    l.startProgram = [this](const QString&) {
        windows_ = {{1, 0, "PostPet for Windows 2.0 Setup1", true}};
        // These timers fire only while an event loop runs, so PetNewCommand has to process events
        // as it waits. It sees Setup1 at once, Setup2 after 150 ms, and after 300 ms the new
        // settings file together with Pipi's window, from which the pet can be named.
        QTimer::singleShot(150, [this] { windows_ = {{1, 0, "PostPet for Windows 2.0 Setup2", true}}; });
        QTimer::singleShot(300, [this] {
            put(root_ + "PostPet設定.ppc", "Pipi");
            windows_ = {{2, 0, "PostPet for Windows 2.0", true}, {3, 0, "PostPet（Pipi）のお部屋", true}};
        });
        return true;
    };
    PexoForm form(l);
    ASSERT_TRUE(form.load());
    put(form.paths().shared + "おともだち帳", "shared friends");
    put(form.paths().shared + "受信フォルダ/1", "shared mail");
    put(form.paths().shared + "送信フォルダ/1", "shared sent");
    form.PetNewCommand();
    ASSERT_EQ(form.petList().rowCount(), 1);
    EXPECT_EQ(form.petList().cell(1, PexoRow::kPetName), "Pipi");
    // The kind stays empty for the user to pick. That is why the message points to editing and
    // openEdit is called with the new row.
    EXPECT_EQ(form.petList().cell(1, PexoRow::kPetKind), "");
    const QString folder = root_ + "ペットの部屋/Pipi/";
    EXPECT_EQ(form.petList().cell(1, PexoRow::kPetFolder), folder);
    EXPECT_EQ(messages_, QStringList{"新規ペットを登録しました。編集でペットを選択してください。"});
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(form.awakePet(), 1);
    // The shared items went to PostPet for the set-up; the new pet's folder
    // keeps the spares.
    EXPECT_EQ(get(root_ + "おともだち帳"), "shared friends");
    EXPECT_EQ(get(folder + "おともだち帳"), "shared friends");
    EXPECT_EQ(get(folder + "受信フォルダ/1"), "shared mail");
    EXPECT_FALSE(QFile::exists(form.paths().shared + "おともだち帳"));
    Table exec;
    PexoModule::PetListColumns(exec);
    PexoModule::PetListLoad(exec, form.paths().awakeFile);
    ASSERT_EQ(exec.rowCount(), 1);
    EXPECT_EQ(exec.cell(1, PexoRow::kPetName), "Pipi");
}

TEST_F(PexoFixture, AnUnrecordedPetInPostPetIsRegisteredInsteadOfAWake) {
    PexoForm form(links());
    ASSERT_TRUE(form.load());
    twoPets(form);
    QFile::remove(form.paths().awakeFile);
    // The settings file now belongs to a pet with neither a row nor an awake record, so waking
    // Kuma would have no folder to put it away in. The form starts PostPet instead, and the window
    // title opened by the fake gives it the name Stray.
    put(root_ + "PostPet設定.ppc", "Stray");
    form.setSelectedRow(2);
    form.PetCall();
    // value(0) yields an empty string if no message came, so a missing message fails this check
    // without reading past the end of the list.
    EXPECT_EQ(messages_.value(0), "未確認のペットがいます。\r\nペットを実行して確認を行います");
    EXPECT_EQ(get(root_ + "PostPet設定.ppc"), "Stray");
    EXPECT_EQ(get(root_ + "ペットの部屋/Kuma/PostPet設定.ppc"), "Kuma") << "Kuma stays asleep";
    ASSERT_EQ(form.petList().rowCount(), 3);
    EXPECT_EQ(form.petList().cell(3, PexoRow::kPetName), "Stray");
    EXPECT_EQ(form.awakePet(), 3);
}

TEST_F(PexoFixture, ARunningPetWithoutARowIsRegisteredAndPutAwayBeforeTheWake) {
    PexoForm form(links());
    ASSERT_TRUE(form.load());
    twoPets(form);
    QFile::remove(form.paths().awakeFile);
    put(root_ + "PostPet設定.ppc", "Stray");
    put(root_ + "受信フォルダ/1", "Stray's mail");
    // Unlike in the test before, the window is already up and names the stray pet without a start.
    // The form can register it as row 3, close PostPet, move the files to the new folder and still
    // go on to wake Kuma, so awakePet() ends at 2.
    windows_.push_back({5, 0, "PostPet（Stray）のお部屋", true});
    form.setSelectedRow(2);
    form.PetCall();
    ASSERT_EQ(form.petList().rowCount(), 3);
    EXPECT_EQ(form.petList().cell(3, PexoRow::kPetName), "Stray");
    const QString stray = root_ + "ペットの部屋/Stray/";
    EXPECT_EQ(get(stray + "PostPet設定.ppc"), "Stray") << "the stray pet sleeps in its own folder";
    EXPECT_EQ(get(stray + "受信フォルダ/1"), "Stray's mail");
    EXPECT_EQ(get(root_ + "PostPet設定.ppc"), "Kuma");
    EXPECT_EQ(form.awakePet(), 2);
}

TEST_F(PexoFixture, AnotherPostPetIsTakenOnlyAsAPostPetProgram) {
    PexoForm form(links());
    ASSERT_TRUE(form.load());
    twoPets(form);
    const QString before = form.paths().postPet;
    // None of these files is created, so the choice is judged by its name alone. The accepted case
    // has to come last: it changes the stored program path, from which the next form would start.
    struct Case {
        QString chosen;
        bool taken;
    } cases[] = {
        {QString(), false},                       // cancelled
        {dir_.path() + "/new/mailer.exe", false},
        {dir_.path() + "/new/postpet20.exe", false},  // letter case counts
        {dir_.path() + "/new/PostPet20.exe", true},
    };
    for (const Case& c : cases) {
        PexoLinks l = links();
        l.chooseFile = [&](const QString& folder, const QString& name) {
            EXPECT_EQ(folder, form.paths().postPet);
            EXPECT_EQ(name, "PostPet*.exe");
            return c.chosen;
        };
        PexoForm chooser(l);
        ASSERT_TRUE(chooser.load());
        messages_.clear();
        chooser.HolderCommand();
        EXPECT_EQ(messages_.size(), c.taken ? 0 : 1) << c.chosen.toStdString();
        EXPECT_EQ(chooser.paths().postPet, c.taken ? dir_.path() + "/new/" : before);
        EXPECT_EQ(SettingsStore::GetSetting("Mopsel", "PexoForm", "ペット実行"),
                  c.taken ? c.chosen : root_ + "PostPet20.exe");
        // The new folder has no list of its own, yet the two rows remain, and its pet room with
        // the shared folder is created at once.
        if (c.taken) {
            EXPECT_EQ(chooser.petList().rowCount(), 2) << "the pets stay shown";
            EXPECT_TRUE(QFileInfo(dir_.path() + "/new/ペットの部屋/共有").isDir());
        }
    }
}

TEST_F(PexoFixture, AWakeThatCannotBeFinishedLeavesEveryPetWhereItWas) {
    // The swap is broken off at an early, a middle and a later step. The later the failure, the
    // more moves already made have to be taken back, and the result must look the same each time.
    for (const int failAt : {1, 3, 6}) {
        QDir(root_).removeRecursively();
        put(root_ + "PostPet20.exe", "program");
        PexoForm form(links());
        ASSERT_TRUE(form.load());
        twoPets(form);
        windows_ = {{5, 0, "PostPet（Mimi）のお部屋", true}};
        messages_.clear();
        started_.clear();
        // Returning false makes that step fail. The check is static and would hit later swaps as
        // well, so it is cleared right after PetCall, before any ASSERT can leave the test.
        SwapJournal::SetStepCheck([failAt](int step) { return step != failAt; });
        form.setSelectedRow(2);
        form.PetCall();
        SwapJournal::SetStepCheck({});
        ASSERT_EQ(messages_.size(), 1) << failAt;
        EXPECT_TRUE(messages_[0].startsWith("ペットの入れ替えができませんでした。")) << failAt;
        EXPECT_TRUE(messages_[0].endsWith("（ディスクがいっぱいです）")) << messages_[0].toStdString();
        EXPECT_EQ(get(root_ + "PostPet設定.ppc"), "Mimi") << failAt;
        EXPECT_EQ(get(root_ + "受信フォルダ/1"), "Mimi's");
        EXPECT_EQ(get(root_ + "ペットの部屋/Kuma/PostPet設定.ppc"), "Kuma");
        EXPECT_EQ(get(root_ + "ペットの部屋/Kuma/受信フォルダ/1"), "Kuma's");
        // No copy of Mimi may stay behind in her own folder, or she would exist twice, there and
        // in PostPet.
        EXPECT_FALSE(QFile::exists(root_ + "ペットの部屋/Mimi/PostPet設定.ppc"));
        EXPECT_TRUE(started_.isEmpty());
        Table exec;
        PexoModule::PetListColumns(exec);
        PexoModule::PetListLoad(exec, form.paths().awakeFile);
        ASSERT_EQ(exec.rowCount(), 1);
        EXPECT_EQ(exec.cell(1, PexoRow::kPetName), "Mimi") << "the record still names the pet in PostPet";
    }
}
