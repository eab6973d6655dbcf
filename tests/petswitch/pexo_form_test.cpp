#include "foundation/settings/settings_store.h"
#include "foundation/tables/rows/pexo_row.h"
#include "petswitch/pet_list.h"
#include "petswitch/pexo_form.h"
#include "platform/x11_windows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
        put(root_ + "PostPet20.exe", "program");
        SettingsStore::SaveSetting("Mopsel", "PexoForm", "ペット実行", root_ + "PostPet20.exe");
        SettingsStore::SaveSetting("Mopsel", "PexoForm", "おともだち帳管理", "0");
        SettingsStore::SaveSetting("Mopsel", "PexoForm", "メールホルダー管理", "0");
        SettingsStore::SaveSetting("Mopsel", "PexoForm", "活動ペット", "0");
        X11Windows::SetWindowSource([this] {
            X11Windows::WindowList list;
            list.windows = windows_;
            return list;
        });
    }
    void TearDown() override { X11Windows::SetWindowSource(std::nullopt); }

    PexoLinks links() {
        PexoLinks l;
        l.msgOk = [this](const QString& t) { messages_ << t; };
        l.askYesNo = [this](const QString& t) {
            messages_ << t;
            return yes_;
        };
        l.askDelete = l.askYesNo;
        l.sendToMain = [this](const QString& line) {
            sent_ << line;
            return true;
        };
        l.closeWindow = [this] { closed_ = true; };
        l.startProgram = [this](const QString& program) {
            started_ << program;
            const QByteArray pet = get(root_ + "PostPet設定.ppc");
            windows_.push_back({99, 0, "PostPet（" + QString::fromUtf8(pet) + "）のお部屋", true});
            return true;
        };
        l.closeWindowOf = [this](quint64 handle) {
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
            put(root_ + item, item == QString("PostPet設定.ppc") ? "Mimi" : "Mimi's");
            put(room + "Kuma/" + item, item == QString("PostPet設定.ppc") ? "Kuma" : "Kuma's");
        }
        QDir().mkpath(room + "Mimi");
        PexoModule::PetRowSet(form.petList(), "CAT", "Mimi", room + "Mimi/", 0);
        PexoModule::PetRowSet(form.petList(), "BEAR", "Kuma", room + "Kuma/", 0);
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
    for (const Case& c : cases) {
        sent_.clear();
        started_.clear();
        form.lineArrived(c.line);
        EXPECT_EQ(sent_, QStringList{"Ack"}) << c.line;
        EXPECT_EQ(!started_.isEmpty(), c.wakes) << c.line;
    }
    EXPECT_EQ(get(root_ + "PostPet設定.ppc"), "Kuma");
    EXPECT_EQ(form.awakePet(), 2);
    form.lineArrived("x");
    EXPECT_FALSE(closed_);
    form.lineArrived(" Q");
    EXPECT_TRUE(closed_);
    sent_.clear();
    windows_.clear();
    form.unload();
    EXPECT_EQ(sent_, QStringList()) << "ended by the main program: no Quit";
}

TEST_F(PexoFixture, WakingMovesThePetsAndRecordsTheAwakeOne) {
    PexoForm form(links());
    ASSERT_TRUE(form.load());
    twoPets(form);
    const QString room = root_ + "ペットの部屋/";
    form.setSelectedRow(2);
    form.PetCall();
    EXPECT_EQ(get(root_ + "PostPet設定.ppc"), "Kuma");
    EXPECT_EQ(get(root_ + "おともだち帳"), "Kuma's");
    EXPECT_EQ(get(root_ + "受信フォルダ/1"), "Kuma's");
    EXPECT_EQ(get(room + "Mimi/PostPet設定.ppc"), "Mimi");
    EXPECT_EQ(get(room + "Mimi/受信フォルダ/1"), "Mimi's");
    EXPECT_EQ(started_.size(), 1);
    EXPECT_EQ(SettingsStore::GetSetting("Mopsel", "PexoForm", "活動ペット"), "2");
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
    yes_ = false;
    form.unload();
    EXPECT_EQ(sent_, QStringList{"Quit\t0007"});
    EXPECT_EQ(messages_, QStringList{"ポストペットMimiを終了します"});
    EXPECT_EQ(windows_.size(), 1u);
    EXPECT_EQ(get(root_ + "PostPet設定.ppc"), "Mimi");
    yes_ = true;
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
    QFile::link(dir_.path() + "/outside", room + "Link");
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
