// The pop-up's rules on the real channel as slot 5, the test playing the main
// program on slot 0 and recording what the rules ask of the window.
#pragma once

#include "companion/companion_link.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/table_registry.h"
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "platform/event_wait.h"
#include "popup/popup_texts.h"
#include "popup/quick/view_form.h"
#include "popup/shell/pop_form.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/popup/fixtures/popup_lists.h"

#include <gtest/gtest.h>

#include <QFile>

namespace popuptest {

class PopUpHarness : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(main_.holdsSlot());
        // Each case starts from no settings.
        for (const QString& app : {PopUpTexts::kApp, SettingsNames::kAppOstrel})
            QFile::remove(SettingsStore::SettingsFilePath(app));
        folder_ = ProgramFolder();
        if (!folder_.endsWith(QLatin1Char('/'))) folder_ += QLatin1Char('/');
    }
    // The rules loaded and announced; false when "Active" did not come.
    bool start() {
        PopForm::Ports ports;
        ports.shiftPressed = [this] { return shift_; };
        ports.notice = [this](const QString& text) { notices_.append(text); };
        ports.columnChooser = [this](int kind) { chooser_.append(kind); };
        ports.topMost = [this](bool above) { above_ = above; };
        ports.restore = [this] { steps_.append(QStringLiteral("restore")); };
        ports.front = [this] { steps_.append(QStringLiteral("front")); };
        ports.shellOpen = [this](const QString& address) { opened_.append(address); };
        ports.quickViewMade = [this](ViewForm& view) {
            ++quickViews_;
            QObject::connect(&view, &ViewForm::htmlLoad, [this](const QString& file) { htmlLoaded_.append(file); });
        };
        form_ = std::make_unique<PopForm>(&link_, ports);
        QObject::connect(form_.get(), &PopForm::finished, [this] { finished_ = true; });
        QObject::connect(form_.get(), &PopForm::layoutWanted, [this] { steps_.append(QStringLiteral("layout")); });
        QObject::connect(form_.get(), &PopForm::changed, [this] { steps_.append(QStringLiteral("changed")); });
        form_->load(folder_);
        if (!form_->announce()) return false;
        return EventWait::until([this] { return count(QStringLiteral("Active\t0005")) == 1; }, 5000);
    }
    // A list of n mails in the receive box's list file, shown by a "P" line.
    void showMails(const std::vector<MailLine>& rows, int listKind = 0, const QString& title = QString()) {
        listFile_ = TableFileName(listKind >= 0 && listKind <= 3 ? listKind : 0);
        ASSERT_TRUE(WriteMailList(listFile_, rows));
        const int acks = count(ChannelWord::Ack);
        fromMain(PopUpLine(listFile_, listKind, title));
        ASSERT_TRUE(waitAcks(acks + 1));
        ASSERT_TRUE(EventWait::until([&] { return form_->PopUpList.rowCount() == int(rows.size()); }, 5000))
            << form_->PopUpList.rowCount() << " rows; ended " << finished_;
    }
    static std::vector<MailLine> ThreeMails() {
        return {
            {QStringLiteral("m1"), QStringLiteral("会議の件"), QStringLiteral("2026/12/14 09:00:00"),
             QStringLiteral("\"山田 太郎\" <taro@example.jp>"), QStringLiteral("hanako@example.jp")},
            {QStringLiteral("m2"), QStringLiteral("写真です"), QStringLiteral("2026/12/14 10:00:00"),
             QStringLiteral("jiro@example.jp"), QString(), QString(), QStringLiteral("PostPet v2"),
             QStringLiteral("BEAR")},
            {QStringLiteral("m3"), QStringLiteral("分割の一"), QStringLiteral("2026/12/14 11:00:00"),
             QStringLiteral("saburo@example.jp"), QStringLiteral("a@example.jp"), QStringLiteral("b@example.jp"),
             QString(), QString(), QStringLiteral("part-1")},
        };
    }
    void fromMain(const QString& line) { ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, line, SlotPopUp)); }
    // Sends an "All" line and waits for its "Ack".
    void all(const QString& words) {
        const int acks = count(ChannelWord::Ack);
        fromMain(QStringLiteral("All\t") + words);
        ASSERT_TRUE(waitAcks(acks + 1));
    }
    int count(const QString& line) const { return main_.count(SlotPopUp, line); }
    bool waitAcks(int n) {
        return EventWait::until([&] { return count(ChannelWord::Ack) >= n; }, 5000);
    }
    // The lines after "Active", without the "Ack"s.
    QStringList requests() const {
        QStringList out;
        for (const QString& line : main_.lines[SlotPopUp])
            if (line != ChannelWord::Ack && !line.startsWith(QStringLiteral("Active\t"))) out.append(line);
        return out;
    }
    bool waitRequests(int n) {
        return EventWait::until([&] { return requests().size() >= n; }, 5000);
    }
    void select(int row) {
        for (int r = 1; r <= form_->PopUpList.rowCount(); ++r) form_->PopUpList.setSelected(r, r == row);
    }
    int rowOf(const QString& msid) const {
        for (int r = 1; r <= form_->PopUpList.rowCount(); ++r)
            if (form_->PopUpList.cell(r, 9) == msid) return r;
        return 0;
    }

    kivotest::MainSide main_;
    CompanionLink link_{SlotPopUp};
    std::unique_ptr<PopForm> form_;
    QString folder_;
    QString listFile_;
    bool shift_ = false;
    bool finished_ = false;
    bool above_ = false;
    int quickViews_ = 0;
    QStringList notices_;
    QStringList opened_;
    QStringList htmlLoaded_;
    // What the rules asked of the window ("restore", "front") and told it
    // ("layout", "changed": the caption and the buttons), in turn.
    QStringList steps_;
    QList<int> chooser_;
};

// The suite of the pop-up's rules on the channel.
class PopUpChannel : public PopUpHarness {};

}  // namespace popuptest
