// The mailbox window's tool bar and status bar as widgets: one widget per
// button, the POSTPET button when "プラグインフォルダ" lies in the program
// folder, the search controls on their placeholders, presses reaching the
// mail view, and the panels the store and the new-mail notice write.
#include "mailbox/ui/frame/tree_form_window.h"
#include "mailbox/ui/toolbar/status_panels.h"
#include "mailbox/ui/toolbar/tree_toolbar_bar.h"
#include "mailbox/ui/view/mail_view_panes_widget.h"
#include "proxy/core/work_lock.h"
#include "proxy/notice/new_mail_notify.h"
#include "store/dialup/dial_up.h"
#include "store/status/status_msg.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/proxy/recording_main_form.h"
#include "tests/store/store_ports_scope.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

class ToolbarWindow : public ::testing::Test {
protected:
    ToolbarWindow() {
        MainRun::State().endingFlag = 0;
        ProxyModule::WorkLockReset();
        ProxyModule::WorkLockFree(0);
        TreeModule::DialUpReset();
        TreeModule::StatusMsgReset();
        Table& receive = boxes.box(MailBoxes::kReceive);
        const int row = receive.addRow(QStringLiteral("家族のお知らせ"));
        receive.setCell(row, MailRow::kMessageId, QStringLiteral("KMTB01"));
        receive.setCell(row, MailRow::kLastAccess, QStringLiteral("未開封"));
        boxes.folder().put(QStringLiteral("受信/KMTB01"), "From: a@example.jp\r\nSubject: x\r\n\r\nbody\r\n");
    }
    ~ToolbarWindow() override {
        TreeModule::DialUpReset();
        TreeModule::StatusMsgReset();
    }

    // Loads a window of its own; withPluginFolder makes the plug-in folder first.
    std::unique_ptr<TreeFormWindow> loaded(bool withPluginFolder) {
        const QString plugins = boxes.folder().path() + QStringLiteral("プラグインフォルダ");
        if (withPluginFolder) QDir().mkpath(plugins);
        else QDir(plugins).removeRecursively();
        auto window = std::make_unique<TreeFormWindow>();
        installed.reset();
        installed = std::make_unique<kivotest::StorePortsScope>(
            [&window](StorePorts& p) { p.window = &window->form(); });
        window->form().Load(0);
        // The list the load leaves to fill, filled as the window's first show fills it.
        window->form().ShownListFill();
        return window;
    }

    kivotest::StationBoxes boxes;
    std::unique_ptr<kivotest::StorePortsScope> installed;
};

TEST_F(ToolbarWindow, ButtonsFollowThePluginFolder) {
    for (const bool plugins : {false, true}) {
        auto window = loaded(plugins);
        TreeToolbarBar* bar = window->toolbarBar();
        TreeToolbar& toolbar = window->toolbar();
        EXPECT_EQ(toolbar.count(), plugins ? 35 : 34);
        EXPECT_EQ(bar->findChild<QToolButton*>(QStringLiteral("POSTPET")) != nullptr, plugins);
        for (int position = 1; position <= toolbar.count(); ++position) {
            const ToolButton& b = toolbar.button(position);
            QWidget* w = bar->widgetAt(position);
            if (b.style == ToolStyle::Separator) {
                EXPECT_EQ(w, nullptr) << position;
                continue;
            }
            ASSERT_NE(w, nullptr) << position;
            EXPECT_EQ(w->toolTip(), b.tip) << position;
        }
        // The search controls stand on their placeholders; the receive list
        // the load opens enables them and fills the target chooser.
        QComboBox* find = bar->findCombo();
        ASSERT_NE(find, nullptr);
        EXPECT_EQ(bar->widgetAt(toolbar.kept(ToolKept::kFind)), find);
        EXPECT_EQ(bar->widgetAt(toolbar.kept(ToolKept::kFind) + 1), bar->itemCombo());
        EXPECT_TRUE(find->isEnabled());
        EXPECT_EQ(bar->itemCombo()->itemText(0), QStringLiteral("メール本文"));
        EXPECT_EQ(find->width(), 2000 / 15);
        EXPECT_EQ(bar->itemCombo()->width(), 1500 / 15);
        // The first activation presses the stored view's button; the load
        // showed the connection.
        window->form().Activate();
        EXPECT_TRUE(toolbar.button(toolbar.kept(ToolKept::kViewButtonBase) + 2).pressed);
        EXPECT_EQ(toolbar.button(toolbar.kept(ToolKept::kDengon)).tip, QStringLiteral("伝言板／接続"));
        window->form().Unload();
    }
}

TEST_F(ToolbarWindow, PressesReachTheViewAndTheListKeepsItsPanels) {
    auto window = loaded(false);
    window->show();
    window->rowShow(1);
    auto* source = window->toolbarBar()->findChild<QToolButton*>(QStringLiteral("MAILSRC"));
    ASSERT_NE(source, nullptr);
    source->click();
    EXPECT_EQ(window->panes()->mailView().viewMode(), 1) << "the header view";

    // Panel 3: a held message keeps the ones after it until released.
    TreeModule::StatusMsgSet(1, QStringLiteral("検索中"));
    TreeModule::StatusMsgSet(0, QStringLiteral("メール受信中"));
    EXPECT_EQ(window->statusPanels()->text(3), QStringLiteral("検索中"));
    TreeModule::StatusMsgSet(3, QString());
    EXPECT_EQ(window->statusPanels()->text(3), QStringLiteral("メール受信中"));

    // Panels 1 and 2 and the receive and send buttons follow the new-mail notice.
    kivotest::RecordingMainForm mainForm;
    NewMailNotice::NewMailNotify(0, -1);
    NewMailNotice::NewMailNotify(1, -1);
    EXPECT_EQ(window->statusPanels()->text(1), QStringLiteral("受信[1]"));
    EXPECT_EQ(window->statusPanels()->pictureKey(0), QStringLiteral("MAILNRECV"));
    EXPECT_EQ(window->statusPanels()->text(2), QStringLiteral("送信[0]"));
    EXPECT_EQ(window->statusPanels()->pictureKey(1), QStringLiteral("MAIL0SEND"));
    const TreeToolbar& toolbar = window->toolbar();
    EXPECT_EQ(toolbar.button(toolbar.kept(ToolKept::kReceive)).image, QStringLiteral("MAILNRECV"));
    EXPECT_EQ(toolbar.button(toolbar.kept(ToolKept::kReceive) + 1).image, QStringLiteral("MAIL0SEND"));
    EXPECT_FALSE(window->statusPanels()->text(4).isEmpty()) << "the date";
    window->form().Unload();
}

TEST_F(ToolbarWindow, ThePleaseWaitButtonChangesItsPictureEachClick) {
    auto window = loaded(false);
    QPushButton* wait = window->waitButton();
    EXPECT_EQ(wait->text(), QStringLiteral("しばらくお待ちください！"));
    QString before;
    for (int i = 0; i < 5; ++i) {
        wait->click();
        const QString key = wait->property("pictureKey").toString();
        EXPECT_FALSE(key.isEmpty());
        EXPECT_NE(key, before);
        before = key;
    }
    window->form().Unload();
}

}  // namespace
