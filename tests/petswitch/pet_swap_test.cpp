/*
 * Swaps two pets, A and B, between PostPet's folder and their own folders, and checks where every
 * file ends up. Each file's content names its pet and its path, so a misplaced or mixed-up file
 * shows in its bytes. A swap is two moves under one journal: the awake pet goes to its folder,
 * then the other comes, and either both are committed or both are rolled back. That promise is
 * tried by failing each step in turn and by killing a child process in mid-swap, after which the
 * journal is used to recover.
 */
#include "petswitch/pet_file_steps.h"
#include "petswitch/pet_swap.h"
#include "petswitch/pexo_paths.h"
#include "petswitch/swap_journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "tests/petswitch/pet_test_files.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using pettest::get;
using pettest::put;

// These files always belong to one pet and move with it under every sharing setting.
const QStringList kOwnFiles = {"PostPet設定.ppc", "PostPet設定.bak"};
// The order matters: the first entry follows the friend book setting and the other two follow the
// holders setting.
const QStringList kSharable = {"おともだち帳", "受信フォルダ/1.txt", "送信フォルダ/1.txt"};

// A pet's whole set, each file saying whose it is.
void placePet(const QString& folder, const QString& name) {
    for (const QString& item : kOwnFiles + kSharable) put(folder + item, (name + ":" + item).toUtf8());
}

// Every file below the folder, by its relative path, with its bytes.
QMap<QString, QByteArray> snapshot(const QString& root) {
    // The map sorts by path, so two snapshots compare equal whatever order the folder is walked
    // in. Only files are recorded; a folder with no files in it does not count.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), get(path));
    }
    return files;
}

// One PostPet installation with room for two pets. Unless another root is given, it lives in a
// temporary folder that is removed with the object.
struct Station {
    QTemporaryDir dir;
    PexoPaths::Paths paths;
    QString folderA, folderB;
    // Given a root, the station works on that existing tree and leaves its own temporary folder
    // unused; the killed child reaches its parent's files this way.
    explicit Station(const QString& at = QString()) {
        const QString root = at.isEmpty() ? dir.path() : at;
        paths = PexoPaths::PostPetPathSet(root + "/PostPet20.exe");
        folderA = paths.petRoom + "A/";
        folderB = paths.petRoom + "B/";
    }
    // A starts awake, with its files in PostPet's folder and its own folder empty, while B starts
    // asleep in its folder.
    void prepare() {
        QDir().mkpath(paths.shared);
        QDir().mkpath(folderA);
        placePet(paths.postPet, "A");
        placePet(folderB, "B");
    }
    // The awake pet sleeps into its folder and the other comes, as one piece
    // of work; false when a step failed (and all was undone).
    bool swap(const PetSwap::Sharing& sharing) {
        // Who is awake is read from the settings file's content, which starts with the pet's name,
        // so repeated calls swap back and forth without any state kept here.
        const bool aAwake = get(paths.postPet + "PostPet設定.ppc").startsWith("A");
        const QString sleeper = aAwake ? folderA : folderB;
        const QString waker = aAwake ? folderB : folderA;
        SwapJournal j(paths.journal);
        // The target comes before the source in PetInfoChg. The sleeper has to leave PostPet's
        // folder before the waker's files take the same names there. The first false skips the
        // rest, commit included, and leads to the rollback.
        if (j.begin() && PetSwap::PetInfoChg(j, sleeper, paths.postPet, sharing, paths) &&
            PetSwap::PetInfoChg(j, paths.postPet, waker, sharing, paths) && j.commit())
            return true;
        j.rollback();
        return false;
    }
};

// All four combinations of friend book and holders, in that order.
const PetSwap::Sharing kSharings[] = {{false, false}, {true, true}, {true, false}, {false, true}};

}  // namespace

TEST(PetSwap, APetSleepsAndTheOtherWakesWithTheItemsSharedOrItsOwn) {
    for (const PetSwap::Sharing& sharing : kSharings) {
        Station st;
        st.prepare();
        ASSERT_TRUE(st.swap(sharing));
        const QString& p = st.paths.postPet;
        EXPECT_EQ(get(p + "PostPet設定.ppc"), "B:PostPet設定.ppc");
        EXPECT_EQ(get(p + "PostPet設定.bak"), "B:PostPet設定.bak");
        EXPECT_EQ(get(st.folderA + "PostPet設定.ppc"), "A:PostPet設定.ppc");
        EXPECT_FALSE(QFile::exists(st.folderB + "PostPet設定.ppc"));
        // Lines up with kSharable by index: the friend book first, then the two holder files,
        // which share one setting.
        const bool shared[] = {sharing.friendBook, sharing.holders, sharing.holders};
        for (int i = 0; i < kSharable.size(); ++i) {
            const QString& item = kSharable[i];
            SCOPED_TRACE((item + (shared[i] ? " shared" : " own")).toStdString());
            if (shared[i]) {
                // One item for all: A's came back; each pet's folder keeps a spare.
                EXPECT_EQ(get(p + item), "A:" + item.toUtf8());
                EXPECT_EQ(get(st.folderA + item), "A:" + item.toUtf8());
                EXPECT_EQ(get(st.folderB + item), "B:" + item.toUtf8());
                EXPECT_FALSE(QFile::exists(st.paths.shared + item));
            } else {
                EXPECT_EQ(get(p + item), "B:" + item.toUtf8());
                EXPECT_EQ(get(st.folderA + item), "A:" + item.toUtf8());
                EXPECT_FALSE(QFile::exists(st.folderB + item));
                EXPECT_EQ(get(st.paths.shared + item), "A:" + item.toUtf8()) << "the shared folder keeps a spare";
            }
        }
        // A committed swap leaves no journal behind, so a later recovery has nothing to undo.
        EXPECT_FALSE(QFile::exists(st.paths.journal));
        // And back again: every pet has its own once more.
        ASSERT_TRUE(st.swap(sharing));
        EXPECT_EQ(get(p + "PostPet設定.ppc"), "A:PostPet設定.ppc");
        EXPECT_EQ(get(st.folderB + "PostPet設定.ppc"), "B:PostPet設定.ppc");
    }
}

TEST(PetSwap, AFailureAtAnyStepLeavesEverythingAsItWas) {
    for (const PetSwap::Sharing& sharing : kSharings) {
        // Each round fails one step later than the last, on a fresh station. If a swap took 20
        // steps, rounds 1 to 20 would each be rolled back and round 21 would succeed and end the
        // loop.
        for (int failAt = 1;; ++failAt) {
            Station st;
            st.prepare();
            // No journal exists yet, so the comparison after the failure also demands that the
            // rollback removes it.
            const auto before = snapshot(st.dir.path());
            SwapJournal::SetStepCheck([failAt](int step) { return step != failAt; });
            const bool done = st.swap(sharing);
            // The check is static and would reach into other swaps, so it is cleared before
            // anything below can leave the test.
            SwapJournal::SetStepCheck({});
            if (done) break;  // no step left to fail
            EXPECT_EQ(snapshot(st.dir.path()), before) << "step " << failAt;
            // Stops the loop if the swap keeps failing for a reason other than the chosen step.
            ASSERT_LT(failAt, 100);
        }
    }
}

// Each of a pet's file and folder steps replaces what lies at its target,
// does nothing for a missing source, and is taken back whole.
TEST(PetFileSteps, ReplaceTheTargetSkipAMissingSourceAndAreTakenBack) {
    using Step = bool (*)(SwapJournal&, const QString&, const QString&);
    struct Case {
        const char* name;
        Step step;
        const char* item;  // below from/ and to/
        bool keepsSource;
    };
    const Case cases[] = {
        {"PetFileCopy", PexoModule::PetFileCopy, "おともだち帳", true},
        {"PetFileMove", PexoModule::PetFileMove, "おともだち帳", false},
        {"PetFolderCopy", PexoModule::PetFolderCopy, "受信フォルダ/1.txt", true},
        {"PetFolderMove", PexoModule::PetFolderMove, "受信フォルダ/1.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString root = dir.path() + "/";
        const QString item = QString::fromUtf8(c.item);
        // The steps work on the topmost item: for 受信フォルダ/1.txt this is the folder 受信フォルダ, while a
        // plain file name is its own top.
        const QString top = item.section('/', 0, 0);
        put(root + "from/" + item, "new");
        put(root + "to/" + item, "old");
        const auto before = snapshot(root);
        {
            // The journal lies inside the compared tree, so it too must be gone when the snapshot
            // is taken after this block.
            SwapJournal j(root + "journal");
            ASSERT_TRUE(j.begin());
            // A missing source counts as success, so a pet that lacks an item does not make the
            // whole swap fail.
            EXPECT_TRUE(c.step(j, root + "missing/" + top, root + "to/" + top)) << "a missing source";
            ASSERT_TRUE(c.step(j, root + "from/" + top, root + "to/" + top));
            EXPECT_EQ(get(root + "to/" + item), "new");
            EXPECT_EQ(QFile::exists(root + "from/" + item), c.keepsSource);
            j.rollback();
        }
        EXPECT_EQ(snapshot(root), before) << "taken back";
    }
}

// The child of the kill test: swaps the two pets for ever.
TEST(PetSwapKillChild, SwapsUntilKilled) {
    const QString root = qEnvironmentVariable("KIVO_PET_SWAP_CHILD");
    // In an ordinary run the variable is not set and the test is skipped; without this the endless
    // loop below would hang the run.
    if (root.isEmpty()) GTEST_SKIP() << "run by PetSwapKill";
    Station st(root);
    const PetSwap::Sharing sharing{qEnvironmentVariable("KIVO_PET_SWAP_SHARED") == "1",
                                   qEnvironmentVariable("KIVO_PET_SWAP_SHARED") == "1"};
    std::fputs("ready\n", stdout);
    // Output to a pipe is buffered, and the loop below never returns to flush it at exit.
    std::fflush(stdout);
    for (;;) st.swap(sharing);
}

TEST(PetSwapKill, AKilledSwapLeavesEveryPetWholeInOnePlace) {
    // A fixed seed gives the same series of delays in every run, though where the kill lands still
    // depends on the machine's timing.
    QRandomGenerator random(20261215);
    for (const bool shared : {false, true}) {
        Station st;
        st.prepare();
        // The station is prepared once for each sharing mode, so every round starts from what the
        // previous kill and recovery left.
        for (int round = 0; round < 12; ++round) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("KIVO_PET_SWAP_CHILD", st.dir.path());
            env.insert("KIVO_PET_SWAP_SHARED", shared ? "1" : "0");
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PetSwapKillChild.*"});
            // Waits for the child's first output, so that the delay below is not used up by
            // starting the process.
            ASSERT_TRUE(child.waitForReadyRead(20000));
            // The delay is in microseconds, from 0.2 to just under 30 ms, so the kills fall at
            // different points of the running swaps.
            QThread::usleep(random.bounded(200, 30000));
            ::kill(pid_t(child.processId()), SIGKILL);
            // The child must be gone before the recovery, or two processes would work on the same
            // files.
            child.waitForFinished(10000);

            // Whatever state the kill left, the checks below apply only after the recovery has
            // dealt with the journal.
            SwapJournal::Recover(st.paths.journal);
            SCOPED_TRACE("round " + std::to_string(round) + (shared ? " shared" : " own"));
            // Each pet's own files lie together, either awake or in its folder.
            int awake = 0;
            for (const QString& name : {QString("A"), QString("B")}) {
                const QString own = name == "A" ? st.folderA : st.folderB;
                const bool inP = get(st.paths.postPet + "PostPet設定.ppc") == name.toUtf8() + ":PostPet設定.ppc";
                awake += inP ? 1 : 0;
                const QString place = inP ? st.paths.postPet : own;
                QStringList items = kOwnFiles;
                // A shared item may carry either pet's name, so its content is checked only when
                // every pet keeps its own; for shared items the test below asks just that one
                // exists.
                if (!shared) items += kSharable;
                for (const QString& item : items)
                    EXPECT_EQ(get(place + item), name.toUtf8() + ":" + item.toUtf8()) << name.toStdString();
                if (inP) {
                    // An awake pet must not have a second settings file in its own folder.
                    EXPECT_FALSE(QFile::exists(own + "PostPet設定.ppc"));
                }
            }
            // Zero is accepted too: both pets were then checked in their own folders.
            EXPECT_LE(awake, 1);
            if (shared) {
                // One of each shared item, in PostPet's folder or the shared one.
                for (const QString& item : kSharable)
                    EXPECT_TRUE(QFile::exists(st.paths.postPet + item) || QFile::exists(st.paths.shared + item));
            }
            QStringList leftovers;
            // Names starting with a dot are hidden on Unix, so the search has to ask for hidden
            // entries.
            QDirIterator it(st.dir.path(), {".mopsel-*"}, QDir::AllEntries | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) leftovers << it.next();
            EXPECT_EQ(leftovers, QStringList()) << "put-aside items are gone";
            // Later rounds would start from the damaged tree and repeat the same failure, so the
            // test ends at the first bad round.
            if (HasFailure()) return;
        }
    }
}
