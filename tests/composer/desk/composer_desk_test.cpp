// The real composer with the station's accounts: a new mail, a reply asked
// for by the pop-up (its sender given as an account row's four digits) and a
// reply to all, each written on the display and sent; the mail written into
// 送信/ goes from the right account, to the right people.
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_registry.h"
#include "platform/event_wait.h"
#include "tests/composer/desk/composer_desk.h"

#include <X11/keysym.h>

namespace {

using namespace composertest;

struct WrittenCase {
    const char* name;
    BaseMail base;      // no base mail when its To is empty
    qint16 mode;
    QString sender;     // the record's SenderAddress
    QString to;         // the record's ToText (a new mail)
    QString subject;    // the record's OptionText (a new mail)
    QString window;     // the compose window's title
    bool answerYes;     // the reply-to-all question is asked and answered yes
    QString from;
    QString fromName;
    QStringList expectTo;
    QStringList expectCc;
};

TEST_F(ComposerDesk, MailGoesFromTheAccountItWasWrittenFor) {
    BaseMail toHanako;
    toHanako.to = kHanako;
    BaseMail toHanakoAndJiro;
    toHanakoAndJiro.to = kHanako + QStringLiteral(", jiro@example.com");
    const WrittenCase cases[] = {
        {"a new mail from the standard account carries its nickname", {}, 0, kTaro,
         QStringLiteral("jiro@example.com"), QStringLiteral("weekend"), QStringLiteral("新規作成"), false, kTaro,
         QStringLiteral("太郎"), {QStringLiteral("jiro@example.com")}, {}},
        {"a reply from the pop-up goes from the account the mail came to, asking nothing", toHanako, 1,
         QStringLiteral("0001"), {}, {}, QStringLiteral("週末の予定"), false, kHanako, QStringLiteral("花子"),
         {QStringLiteral("mother@example.org")}, {}},
        {"a reply to all leaves one's own address out of the copies", toHanakoAndJiro, 1, QStringLiteral("0001"), {},
         {}, QStringLiteral("週末の予定"), true, kHanako, QStringLiteral("花子"),
         {QStringLiteral("mother@example.org")}, {QStringLiteral("jiro@example.com")}},
    };
    int n = 0;
    for (const WrittenCase& c : cases) {
        SCOPED_TRACE(c.name);
        CompanionRecord record;
        record.Kind = QStringLiteral("Send");
        record.Mode = c.mode;
        record.SenderAddress = c.sender;
        if (!c.base.to.isEmpty()) {
            const QString name = QStringLiteral("base%1").arg(++n);
            put(QStringLiteral("受信/") + name, MailBytes(c.base));
            record.FilePath = MailBoxPath(MailBoxes::kReceive) + name;
        } else {
            record.ToText = c.to;
            record.OptionText = c.subject;
        }
        ASSERT_TRUE(startComposer());
        ASSERT_TRUE(request(record));
        // The reply-to-all question comes during the window's set-up.
        ASSERT_TRUE(EventWait::until([&] { return questionShown() || screen().find(c.window) != 0; }, 120000))
            << "no compose window; the screen has: " << screen().titles().join(" | ").toStdString();
        if (c.answerYes || questionShown()) {
            ASSERT_TRUE(EventWait::until([&] { return questionShown(); }, 60000)) << "the reply to all was not offered";
            EXPECT_TRUE(c.answerYes) << "a question was asked with nobody else to answer";
            ASSERT_TRUE(focus(screen().find(QStringLiteral("確認"))));
            ASSERT_TRUE(screen().key(c.answerYes ? XK_y : XK_n));
            ASSERT_TRUE(EventWait::until([&] { return !questionShown(); }, 20000));
        }
        const xcb_window_t window = waitWindow(c.window);
        ASSERT_NE(window, 0u) << "no compose window; the screen has: " << screen().titles().join(" | ").toStdString();
        ASSERT_TRUE(focus(window));
        ASSERT_TRUE(waitCaret(window)) << "the editor shows no caret";
        ASSERT_TRUE(type(QStringLiteral("see you at ten.")));
        ASSERT_TRUE(menu('f', 'g'));
        const QString path = waitMailWritten(MailBoxes::kSend);
        ASSERT_FALSE(path.isEmpty()) << "no mail was written";
        const std::optional<ReadMail> mail = ReadBack(path);
        ASSERT_TRUE(mail);
        EXPECT_EQ(mail->from, QStringList{c.from});
        EXPECT_EQ(mail->fromNames, QStringList{c.fromName});
        EXPECT_EQ(mail->to, c.expectTo);
        EXPECT_EQ(mail->cc, c.expectCc);
        EXPECT_TRUE(mail->text.startsWith(QStringLiteral("see you at ten."))) << mail->text.toStdString();
        EXPECT_EQ(mail->xMailer, QStringLiteral("ZahoSMTP Client Ver 4.1.0")) << "the composer's own version";
        ASSERT_TRUE(waitComposerEnded());
    }
}

}  // namespace
