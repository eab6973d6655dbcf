/*
 * Checks a deletion through the real question box: the dialogs' askVerb hook replaces the one in
 * the scene, and a driver reads the box and presses its first button before MailDelete erases the
 * mail.
 */
#include "mailbox/ui/moves/mail_act_dialogs.h"

#include "foundation/ui/msg_form.h"
#include "mailbox/moves/mail_moves.h"
#include "tests/mailbox/moves/move_station.h"
#include "tests/support/modal_driver.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPushButton>

namespace {

class MailActBoxes : public kivotest::MoveStation {};

TEST_F(MailActBoxes, OneMailOfDeletedIsErasedThroughTheVerbBox) {
    const QString id = addMail(5, 1);
    open(FixedNodes::kDeleted, 5, {id});
    const MailActHooks dialogs = MailActDialogs::Hooks();
    scene.hooks.askVerb = dialogs.askVerb;
    QString title;
    QString message;
    QStringList captions;
    // Must be arranged before MailDelete, which does not return while the modal box is open. The
    // texts are copied out because they are compared after the call.
    kivotest::OnNextModal([&](QWidget* box) {
        auto* form = qobject_cast<MsgForm*>(box);
        ASSERT_NE(form, nullptr);
        title = form->windowTitle();
        message = form->message();
        // Hidden buttons are left out, so captions holds only what the user can choose from.
        for (QPushButton* button : form->MsgButtons())
            if (button->isVisible()) captions << button->text();
        form->MsgButtons().at(0)->click();
    });
    EXPECT_EQ(MailMoves::MailDelete(scene, list, 5, -1), -1);
    EXPECT_EQ(title, QStringLiteral("削除確認"));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("削除(E)"), QStringLiteral("ｷｬﾝｾﾙ(C)")}));
    EXPECT_TRUE(message.contains(QStringLiteral("move 1")));
    EXPECT_TRUE(message.contains(QStringLiteral("を削除しますか？")));
    EXPECT_EQ(rowOf(5, id), 0);
    EXPECT_FALSE(QFileInfo::exists(MailBoxPath(5) + id));
}

}  // namespace
