// A new user's first road: no account, the account dialog the start-up asks
// for, an account for the local Dovecot typed and saved, and the real
// KivoMail then receiving that account's mail with APOP.
#include "entities/accounts/acount_form.h"
#include "entities/accounts/id_high_water.h"
#include "entities/ui/acount_dialog.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/ui/no_display.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/proxy_settings_names.h"
#include "proxy/ports.h"
#include "proxy/programs/station.h"
#include "proxy/startup/shared_data.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/loopback_port.h"
#include "tests/support/modal_driver.h"
#include "tests/support/receive_kill/receive_box.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"
#include "tests/support/temp_program_folder.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

namespace S = ProxySettings;

QByteArray FirstRoadMail(int i) {
    return "From: friend" + QByteArray::number(i) + "@example.org\r\nTo: taro@example.jp\r\nSubject: first " +
           QByteArray::number(i) + "\r\nMessage-ID: <first" + QByteArray::number(i) + "@example.org>\r\n\r\nbody\r\n";
}

// Each test sets up what an earlier use left behind, if anything, and calls
// SaveFirstAccountAndReceive with the id it expects. That helper fills in the dialog inside the
// test process, checks the account file it left, and then starts KivoMail as a process of its own,
// so the second half works from what the first half saved.
class FirstAccountRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const QString why = kivotest::DovecotServer::unavailableReason();
        if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
        // Set only after the Dovecot check, which still sees the user's own PATH. From here a
        // program looked up through PATH is not found.
        path.set(emptyBin.path());
    }
    void TearDown() override {
        kivotest::EndStationAndEngine(station);
        // Restored here and not in the helper, because a failed ASSERT there returns early and the
        // flag would stay changed for later tests in this process.
        NoDisplay::SetActive(noDisplayBefore);
    }

    // Types an account for the local Dovecot into the dialog the start-up
    // asks for, then lets the real station receive its mail.
    void SaveFirstAccountAndReceive(const QString& expectedId) {
        dovecot.addUser(QStringLiteral("taro"), QStringLiteral("pw1"));
        dovecot.addMail(QStringLiteral("taro"), FirstRoadMail(1));
        dovecot.addMail(QStringLiteral("taro"), FirstRoadMail(2));
        ASSERT_TRUE(dovecot.start());

        {
            // The station's own wiring answers the start-up's request for a first account.
            NoDisplay::SetActive(false);
            // Lives only in this block: the in-process station is gone before the real one starts
            // on the same folder.
            Station wired;
            SharedData::Load();
            ASSERT_EQ(TableList(MailBoxes::kAcounts)->rowCount(), 0);
            // An ASSERT in this lambda leaves only the lambda, so after a wrong dialog type the
            // failure is recorded but the helper itself goes on.
            const auto typeAccount = [&](QWidget* modal) {
                auto* dialog = qobject_cast<AcountDialog*>(modal);
                ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("アカウント新規登録画面"));
                kivotest::TypeText(dialog->InComb[AcountForm::kCombUser], QStringLiteral("taro"));
                kivotest::TypeText(dialog->InComb[AcountForm::kCombDomain], QStringLiteral("example.jp"));
                kivotest::TypeText(dialog->InComb[AcountForm::kCombSmtp], QStringLiteral("127.0.0.1"));
                kivotest::TypeText(dialog->InComb[AcountForm::kCombPop3], QStringLiteral("127.0.0.1"));
                kivotest::TypeText(dialog->Password, QStringLiteral("pw1"));
                // Emptied first, so that the typed digits are the whole port and do not join a
                // number already in the field.
                dialog->PortText[1]->clear();
                kivotest::TypeText(dialog->PortText[1], QString::number(dovecot.port()));
                // A click flips a box, so these two lines rely on both boxes being off when the
                // dialog opens.
                dialog->OptionBox[AcountForm::kBoxApop]->click();
                dialog->OptionBox[AcountForm::kBoxUidl]->click();
                dialog->ExeCom->click();
            };
            // The start-up's note that no account exists, then the dialog.
            kivotest::OnNextModal([&](QWidget* note) {
                // Armed before the note closes, since the account dialog can follow at once and
                // would otherwise wait with nobody to answer it.
                kivotest::OnNextModal(typeAccount);
                note->close();
            });
            // In the deletion test this id belongs to no account and the new one is 0006, so the
            // check after the start-up shows that the value was replaced.
            MainOptions::Current().standardAccount = QStringLiteral("0001");
            EXPECT_TRUE(wired.form().start().AcountExistChk());
            // The start-up goes on with the saved account as its standard one.
            EXPECT_EQ(MainOptions::Current().standardAccount, expectedId);
            SharedData::Unload();
        }

        const QByteArray saved = folder.get(QStringLiteral("acount.ini"));
        // One line end means one row: the account was saved once, with no empty row beside it.
        EXPECT_EQ(saved.count("\r\n"), 1) << saved.constData();
        EXPECT_FALSE(saved.contains("pw1")) << saved.constData();
        Table back;
        AllDEF::SetTableColumns(TableKinds::kAcount, back);
        // Read back through the table code, the password must be pw1 again although the raw file
        // does not show it: it is stored changed but recoverable.
        LVBaseModule::LoadTableFile(back, folder.file(QStringLiteral("acount.ini")), 100, 0);
        ASSERT_EQ(back.rowCount(), 1);
        EXPECT_EQ(back.cell(1, AcountRow::kPassword), QStringLiteral("pw1"));
        EXPECT_EQ(back.cell(1, AcountRow::kAcountId), expectedId);
        EXPECT_EQ(back.cell(1, AcountRow::kSettingInfo), QStringLiteral("3"));

        // Free ports keep the station's own servers clear of whatever already listens on this
        // machine. They are saved before the start so that the new process can find them.
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSmtpPort, QString::number(kivotest::FreeLoopbackPort()));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kPop3Port, QString::number(kivotest::FreeLoopbackPort()));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kProgramState, QStringLiteral("0"));
        ASSERT_TRUE(station.start(QStringLiteral("KivoMail")));
        ASSERT_TRUE(kivotest::EngineUp());
        // Both halves must hold: the two mails are stored in the folder and the server's mailbox
        // is empty, so a mail fetched but left on the server does not pass.
        ASSERT_TRUE(kivotest::ReceiveUntil([&] {
            return kivotest::ReceiveStoredCount(folder) == 2 && dovecot.mailCountOf(QStringLiteral("taro")) == 0;
        })) << dovecot.log().toStdString();
        // Mail arriving does not prove the login method, as a plain login would deliver it too;
        // the server's log does.
        EXPECT_TRUE(dovecot.log().contains(QStringLiteral("APOP"), Qt::CaseInsensitive)) << dovecot.log().toStdString();
    }

    kivotest::TempProgramFolder folder;
    QTemporaryDir emptyBin;
    kivotest::ScopedEnvironment path{"PATH"};
    kivotest::DovecotServer dovecot;
    kivotest::StationProcess station;
    bool noDisplayBefore = NoDisplay::Active();
};

TEST_F(FirstAccountRoad, TheAccountTypedAtTheFirstStartReceivesWithApop) {
    SaveFirstAccountAndReceive(QStringLiteral("0001"));
}

// Every account was deleted before: the new one gets a fresh id, and the
// settings that still name an old one must not end the start-up.
TEST_F(FirstAccountRoad, AFreshFirstAccountAfterEveryDeletionStartsTheStation) {
    // The highest id ever given is recorded as 5, so the next account becomes 0006 even though the
    // table is empty.
    ASSERT_TRUE(IdHighWater::Record(QStringLiteral("acount"), 5));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kStandardAccount, QStringLiteral("0001"));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kCheckAccounts, QStringLiteral("00010002"));
    SaveFirstAccountAndReceive(QStringLiteral("0006"));
    // The helper compared the value in memory; this one checks that the stored setting, 0001
    // before, was rewritten as well.
    EXPECT_EQ(SettingsStore::GetSetting(S::kApp, S::kSection, S::kStandardAccount, QString()), QStringLiteral("0006"));
}

}  // namespace
