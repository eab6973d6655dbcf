// The real composer with the station's accounts: a new mail, a reply asked
// for by the pop-up (its sender given as an account row's four digits) and a
// reply to all, each written on the display and sent; the mail written into
// 送信/ goes from the right account, to the right people.
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_registry.h"
#include "platform/event_wait.h"
#include "tests/composer/desk/composer_desk.h"
#include "tests/support/build_paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <X11/keysym.h>

namespace {

using namespace composertest;

// Drives the composer through its windows with real keystrokes and checks what it leaves behind.
// In each pass a CompanionRecord is filled, the composer started, the record sent to it, and the
// compose window and its caret waited for; then the body is typed, sent by menu and read back. The
// waits and focus calls come before the keys they serve, since keys go to the window in focus. A
// pass closes by waiting for the composer to end, because the next one starts it again. The first
// test takes its input and expected mail from a table of WrittenCase rows, the second from a
// yes/no loop.
struct WrittenCase {
    const char* name;
    BaseMail base;      // no base mail when its To is empty
    // Goes into the record's Mode unchanged: 0 in the new-mail row, 1 in both reply rows.
    qint16 mode;
    QString sender;     // the record's SenderAddress
    QString to;         // the record's ToText (a new mail)
    QString subject;    // the record's OptionText (a new mail)
    QString window;     // the compose window's title
    // Also decides whether a question may appear at all: when false, one that shows up fails the
    // case.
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
    // Counts only the cases with a base mail, so the two replies use base1 and base2 and never
    // share a file.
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
            // Must name the file just put into 受信/, as the reply is made from it.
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
        // Entered when a question is expected or when one is there unasked for. An expected one
        // gets a further 60 seconds, in case the compose window was seen first. An unexpected one
        // is recorded as a failure but still answered with n, so that the rest of the case can
        // run.
        if (c.answerYes || questionShown()) {
            ASSERT_TRUE(EventWait::until([&] { return questionShown(); }, 60000)) << "the reply to all was not offered";
            EXPECT_TRUE(c.answerYes) << "a question was asked with nobody else to answer";
            ASSERT_TRUE(focus(screen().find(QStringLiteral("確認"))));
            ASSERT_TRUE(screen().key(c.answerYes ? XK_y : XK_n));
            ASSERT_TRUE(EventWait::until([&] { return !questionShown(); }, 20000));
        }
        // Looked up afresh, because the wait above may have ended on the question, before the
        // compose window was there.
        const xcb_window_t window = waitWindow(c.window);
        ASSERT_NE(window, 0u) << "no compose window; the screen has: " << screen().titles().join(" | ").toStdString();
        ASSERT_TRUE(focus(window));
        ASSERT_TRUE(waitCaret(window)) << "the editor shows no caret";
        ASSERT_TRUE(typeInEditor(window, QStringLiteral("see you at ten.")));
        ASSERT_TRUE(menu('f', 'g'));
        const QString path = waitMailWritten(MailBoxes::kSend);
        ASSERT_FALSE(path.isEmpty()) << "no mail was written";
        const std::optional<ReadMail> mail = ReadBack(path);
        ASSERT_TRUE(mail);
        // Whole lists are compared, so a missing or a second From address fails as well.
        EXPECT_EQ(mail->from, QStringList{c.from});
        EXPECT_EQ(mail->fromNames, QStringList{c.fromName});
        EXPECT_EQ(mail->to, c.expectTo);
        EXPECT_EQ(mail->cc, c.expectCc);
        // Only the start is compared; whatever the editor holds after the typed words does not
        // matter here.
        EXPECT_TRUE(mail->text.startsWith(QStringLiteral("see you at ten."))) << mail->text.toStdString();
        EXPECT_EQ(mail->xMailer, QStringLiteral("ZahoSMTP Client Ver 4.1.0")) << "the composer's own version";
        ASSERT_TRUE(waitComposerEnded());
    }
}

// PostPet runs (its mail side, under Wine on a family's desktop; here the
// tests' stand-in): a mail sent in the composer is offered to it. Yes hands
// it over through PostPet's new mail and writes nothing; no sends it from the
// station as always.
TEST_F(ComposerDesk, AMailSentWhilePostPetRunsGoesToPostPetWhenTheFamilySaysSo) {
    QTemporaryDir postPetFolder;
    const QString taken = postPetFolder.filePath(QStringLiteral("mail.json"));
    QProcessEnvironment env = display().environment();
    env.insert(QStringLiteral("KIVO_FAKE_POSTPET_MAIL"), taken);
    QProcess postPet;
    postPet.setProcessEnvironment(env);
    postPet.start(kivotest::TestProgram(QStringLiteral("fake_postpet")));
    ASSERT_TRUE(postPet.waitForStarted(10000));
    // Runs on an early return from a failed ASSERT too. Being declared last, it stops the process
    // before the QProcess and the temporary folder are destroyed.
    const auto ended = qScopeGuard([&] {
        postPet.kill();
        postPet.waitForFinished(5000);
    });
    ASSERT_NE(waitWindow(QStringLiteral("PostPet for Windows 2.0")), 0u);

    // Yes goes first: its check for SendMail looks through all the lines held for the slot, so it
    // has to run before a mail is sent through the station.
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "handed over" : "sent from the station");
        CompanionRecord record;
        record.Kind = QStringLiteral("Send");
        record.SenderAddress = kTaro;
        record.ToText = QStringLiteral("jiro@example.com");
        // A different subject for each pass, so the mail read back in the no pass cannot be
        // mistaken for the one handed over.
        record.OptionText = yes ? QStringLiteral("weekend") : QStringLiteral("monday");
        ASSERT_TRUE(startComposer());
        ASSERT_TRUE(request(record));
        const xcb_window_t window = waitWindow(QStringLiteral("新規作成"));
        ASSERT_NE(window, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
        ASSERT_TRUE(focus(window));
        ASSERT_TRUE(waitCaret(window)) << "the editor shows no caret";
        ASSERT_TRUE(typeInEditor(window, QStringLiteral("see you at ten.")));
        ASSERT_TRUE(menu('f', 'g'));
        ASSERT_TRUE(EventWait::until([&] { return questionShown(); }, 60000)) << "PostPet was not offered the mail";
        ASSERT_TRUE(focus(screen().find(QStringLiteral("確認"))));
        ASSERT_TRUE(screen().key(yes ? XK_y : XK_n));
        ASSERT_TRUE(EventWait::until([&] { return !questionShown(); }, 20000));
        if (yes) {
            QJsonObject mail;
            ASSERT_TRUE(EventWait::until(
                [&] {
                    // The file is opened anew at each poll, as it may not exist yet or be half
                    // written. Incomplete JSON parses to an empty object, whose body is "", so the
                    // wait goes on. The last object read stays in mail for the failure message and
                    // the checks below.
                    QFile file(taken);
                    if (!file.open(QIODevice::ReadOnly)) return false;
                    mail = QJsonDocument::fromJson(file.readAll()).object();
                    return mail[u"body"].toString().startsWith(QStringLiteral("see you at ten."));
                },
                60000))
                << "PostPet's new mail holds: " << QJsonDocument(mail).toJson().toStdString() << "; the screen has: "
                << screen().titles().join(" | ").toStdString();
            EXPECT_EQ(mail[u"to"].toString(), QStringLiteral("jiro@example.com"));
            EXPECT_EQ(mail[u"subject"].toString(), QStringLiteral("weekend"));
            // The body is already known to start with the typed words; this makes sure the
            // placeholder line is gone and not just pushed down behind them.
            EXPECT_FALSE(mail[u"body"].toString().contains(QStringLiteral("ここに本文"))) << "its first line made room";
            // Has to come before the next check: that no SendMail line was sent means something
            // only once the composer can send no more.
            ASSERT_TRUE(waitComposerEnded()) << "the screen has: " << screen().titles().join(" | ").toStdString();
            EXPECT_TRUE(main_->lines[size_t(SlotMailS)].filter(QStringLiteral("SendMail")).isEmpty())
                << "nothing was written for the station";
        } else {
            // After a no, the mail must turn up in the send box although PostPet is still running.
            const QString path = waitMailWritten(MailBoxes::kSend);
            ASSERT_FALSE(path.isEmpty()) << "no mail was written";
            const std::optional<ReadMail> sent = ReadBack(path);
            ASSERT_TRUE(sent);
            EXPECT_EQ(sent->subject, QStringLiteral("monday"));
            ASSERT_TRUE(waitComposerEnded());
        }
    }
}

}  // namespace
