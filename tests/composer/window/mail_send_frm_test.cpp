// The compose window's rules: the set-up of replies, forwards and re-edits
// from a stored mail, the checks and questions of sending and saving, the
// closing question and the settings only the last window keeps.
#include "composer/window/compose_texts.h"
#include "composer/window/mail_send_frm.h"
#include "foundation/settings/settings_store.h"
#include "maillib/mime/display_files.h"
#include "maillib/mime/pane_text.h"
#include "maillib/msg_string.h"
#include "tests/composer/window/compose_fixture.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using composetest::ComposeFixture;
using ComposeWindow::Field;
using ComposeWindow::MailSendFrm;
using ComposeWindow::UnloadReason;

// Subject "Re: 週末の予定" from "母" <mother@example.org> to taro (our account)
// and hanako, Cc jiro; the Reply-To line is put in by the case.
QByteArray BaseMail(const QByteArray& replyTo) {
    // replyTo is spliced in as a whole header line, so it must end with CRLF or be empty.
    // Otherwise it would run into the To line.
    return "From: =?UTF-8?B?5q+N?= <mother@example.org>\r\n" + replyTo +
           "To: taro@example.jp, hanako@example.jp\r\nCc: jiro@example.jp\r\n"
           "Subject: =?UTF-8?B?UmU6IOmAseacq+OBruS6iOWumg==?=\r\n"
           "Date: Mon, 14 Dec 2026 09:00:00 +0900\r\nMIME-Version: 1.0\r\n"
           "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" +
           QByteArray("土曜は晴れ。\r\n駅で会おう。\r\n");
}

// Each row opens a stored mail in one way and checks everything the set-up fills: recipients,
// subject, caption, reply pane and editor. The mode is 1 for a reply and 2 for a forward; a
// sentFlag of 1 means a re-edit and outweighs the mode, as the last row shows with mode 1.
TEST(MailSendFrmSetUp, RepliesForwardsAndReEditsTakeTheirRecipientsAndSubject) {
    struct Case {
        const char* name;
        QByteArray replyTo;
        int mode;
        int sentFlag;
        // The message box answers used throughout these cases: 6 is yes and 7 is no.
        int answer;
        // Empty in a reply row means that To falls back on the sender, which is checked by name
        // and address further down.
        QString to;
        QString cc;
        int questions;
        QString subject;
        bool pane;
    };
    const QString mother = QStringLiteral("mother@example.org");
    // The stored subject already has one "Re:", so a reply counts on to RE[2]:, while a forward
    // writes that one as RE[1]: and puts FW[1]: in front. The others offered for Cc are hanako
    // from To and jiro from Cc; taro is left out as our own account. A re-edit takes the To line
    // as stored, with the space after its comma.
    const Case cases[] = {
        {"reply to Reply-To, others asked and taken", "Reply-To: list@example.org\r\n", 1, 0, 6,
         QStringLiteral("list@example.org"), QStringLiteral("hanako@example.jp,jiro@example.jp"), 1,
         QStringLiteral("RE[2]: 週末の予定"), true},
        {"reply, the others refused", "Reply-To: list@example.org\r\n", 1, 0, 7,
         QStringLiteral("list@example.org"), QString(), 1, QStringLiteral("RE[2]: 週末の予定"), true},
        {"reply to the sender when no Reply-To", "", 1, 0, 6, QString(),
         QStringLiteral("hanako@example.jp,jiro@example.jp"), 1, QStringLiteral("RE[2]: 週末の予定"), true},
        {"forward: no recipients, no question", "", 2, 0, 6, QString(), QString(), 0,
         QStringLiteral("FW[1]:RE[1]: 週末の予定"), true},
        {"re-edit keeps the stored recipients", "", 1, 1, 6, QStringLiteral("taro@example.jp, hanako@example.jp"),
         QStringLiteral("jiro@example.jp"), 0, QStringLiteral("Re: 週末の予定"), false},
    };
    for (const Case& c : cases) {
        ComposeFixture fx;
        // The answer has to be in place before StartCom, because the question about the other
        // recipients is asked while the window is being set up.
        fx.answer = c.answer;
        const QString path = fx.putMail(QStringLiteral("m1"), BaseMail(c.replyTo));
        MailSendFrm form(fx.editor, fx.links());
        form.Load();
        form.StartCom(ComposeFixture::SendLine(path, c.mode, c.sentFlag));
        // Here To carries the sender's display name along with the address, so the two parts are
        // checked separately and the exact spelling of the whole is left open.
        if (c.to.isEmpty() && c.mode == 1 && c.sentFlag == 0) {
            EXPECT_EQ(ComposeWindow::GetRepMoji(0, {}, form.recipients().to()), QStringLiteral("母")) << c.name;
            EXPECT_TRUE(form.recipients().to().contains(mother)) << c.name;
        } else {
            EXPECT_EQ(form.recipients().to(), c.to) << c.name;
        }
        EXPECT_EQ(form.recipients().cc(), c.cc) << c.name;
        EXPECT_EQ(int(fx.seen.questions.size()), c.questions) << c.name;
        EXPECT_EQ(form.subject(), c.subject) << c.name;
        EXPECT_EQ(form.replyPane().shown(), c.pane) << c.name;
        // The caption shows the stored subject as it is, without the RE[2]: or FW[1]: that the
        // subject field gets.
        EXPECT_EQ(form.caption(), QStringLiteral("Re: 週末の予定")) << c.name;
        if (c.sentFlag == 0) {
            // The reply pane quotes every line with the default prefix "> ".
            EXPECT_TRUE(form.replyPane().text().startsWith(QStringLiteral("> 土曜は晴れ。\r\n> 駅で会おう。")))
                << c.name << form.replyPane().text().toStdString();
        }
        // Only a forward puts the answered mail into the body. It arrives as a heading block above
        // and as HTML lines, in which the quote mark is escaped as &gt;. A reply and a re-edit use
        // neither of these two routes.
        if (c.mode == 2) {
            EXPECT_TRUE(fx.editor.pasted.isEmpty()) << c.name;
            ASSERT_EQ(fx.editor.above.size(), 1) << c.name;
            EXPECT_TRUE(fx.editor.above[0].startsWith(QStringLiteral("\r\n\r\n----- Orgianl Message -----\r\n")));
            EXPECT_TRUE(fx.editor.html.contains(QStringLiteral("<DIV><HR color=\"blue\"></DIV>")));
            EXPECT_TRUE(fx.editor.html.contains(QStringLiteral("<DIV>&gt; 土曜は晴れ。</DIV>")));
        } else {
            EXPECT_TRUE(fx.editor.pasted.isEmpty() && fx.editor.above.isEmpty()) << c.name;
        }
        // The shown sender is our account, the first entry of the list.
        EXPECT_EQ(form.ShownSender(), QStringLiteral("太郎 <taro@example.jp>")) << c.name;
    }
}

// The path names a mail that does not exist, so the reply mode has nothing to answer. The window
// then behaves as for a new mail and takes subject and recipient from the request line itself.
TEST(MailSendFrmSetUp, AMissingBaseMailOpensANewMailWithTheRequestsTexts) {
    ComposeFixture fx;
    MailSendFrm form(fx.editor, fx.links());
    form.Load();
    form.StartCom(ComposeFixture::SendLine(fx.folder.file(QStringLiteral("受信/none")), 1, 0, {},
                                           QStringLiteral("お知らせ"), QStringLiteral("mother@example.org")));
    EXPECT_EQ(form.caption(), QStringLiteral("新規作成"));
    EXPECT_EQ(form.subject(), QStringLiteral("お知らせ"));
    EXPECT_EQ(form.recipients().to(), QStringLiteral("mother@example.org"));
    EXPECT_FALSE(form.replyPane().shown());
    EXPECT_TRUE(fx.seen.questions.isEmpty());
    // The user row that pairs the recipient with hanako puts her first.
    form.SenderListSet(QStringLiteral("mother@example.org"), QStringLiteral("hanako@example.jp"));
    // Both the order of the list and the shown entry must follow the pairing. Without it taro is
    // the one shown, as the cases above check.
    EXPECT_EQ(form.senders().items(0),
              QStringList({QStringLiteral("花子 <hanako@example.jp>"), QStringLiteral("太郎 <taro@example.jp>")}));
    EXPECT_EQ(form.senders().text(0), QStringLiteral("花子 <hanako@example.jp>"));
}

// A mail to answer that is longer than the companions open is not read: the
// window opens without the mail's text, and the family is told which mail
// and why.
TEST(MailSendFrmSetUp, ABaseMailLongerThanTheBoundIsToldAndNotRead) {
    ComposeFixture fx;
    const QString path = fx.putMail(QStringLiteral("big"), "x");
    {
        // The inner block closes the file before the window opens it. ReadWrite does not cut the
        // existing file short.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // One byte over the bound is the smallest size that must be refused. Growing the file this
        // way avoids building a mail of that length in memory.
        ASSERT_TRUE(file.resize(MailEasyOutModule::kMostCompanionMailBytes + 1));
    }
    MailSendFrm form(fx.editor, fx.links());
    form.Load();
    form.StartCom(ComposeFixture::SendLine(path, 1, 0));
    ASSERT_EQ(fx.seen.notices.size(), 1);
    EXPECT_TRUE(fx.seen.notices[0].contains(QStringLiteral("メールが大きすぎるため開けません"))) << fx.seen.notices[0].toStdString();
    EXPECT_TRUE(fx.seen.notices[0].contains(path));
    // The reply pane stays empty, which shows that no part of the long mail was taken over.
    EXPECT_TRUE(form.replyPane().text().isEmpty());
}

// An HTML-only mail with an inline picture and an attached PDF file.
QByteArray HtmlOnlyMailWithAttachments() {
    // The outer "m" part holds the "r" group and the PDF; the "r" group holds the page and its
    // picture. The page's cid: reference must equal the picture's Content-ID without the angle
    // brackets, or the picture would not belong to the page. There is no text/plain part, so plain
    // text can only come from the HTML.
    return "From: =?UTF-8?B?5q+N?= <mother@example.org>\r\nTo: taro@example.jp\r\nSubject: garden\r\n"
           "Date: Mon, 14 Dec 2026 09:00:00 +0900\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"m\"\r\n\r\n"
           "--m\r\nContent-Type: multipart/related; boundary=\"r\"\r\n\r\n"
           "--r\r\nContent-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
           "<html><body><div>\xe3\x83\x90\xe3\x83\xa9\xe3\x81\x8c\xe5\x92\xb2\xe3\x81\x8d\xe3\x81\xbe\xe3\x81\x97\xe3\x81\x9f</div>"
           "<img src=\"cid:rose@example.org\"></body></html>\r\n"
           "--r\r\nContent-Type: image/png; name=\"rose.png\"\r\nContent-ID: <rose@example.org>\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\niVBORw0KGgo=\r\n--r--\r\n"
           "--m\r\nContent-Type: application/pdf; name=\"memo.pdf\"\r\nContent-Disposition: attachment; filename=\"memo.pdf\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQK\r\n--m--\r\n";
}

// Where the browser engine cannot run (the composer runs as root), mail is
// plain text: the HTML mode stays off and is not stored as the family's
// choice, and a forwarded or re-edited HTML mail keeps its text, loses its
// HTML and pictures, and says so.
TEST(MailSendFrmSetUp, WithoutTheBrowserEngineMailIsPlainText) {
    struct Case {
        const char* name;
        bool base;
        int mode;
        int sentFlag;
        bool told;
    };
    const Case cases[] = {
        {"a new mail", false, 0, 0, false},
        {"a reply shows the HTML's text in its pane", true, 1, 0, false},
        {"a forward", true, 2, 0, true},
        {"a re-edit", true, 0, 1, true},
    };
    const QString text = QStringLiteral("バラが咲きました");
    for (const Case& c : cases) {
        ComposeFixture fx;
        fx.browser = false;
        // The stored choice is HTML on purpose. Starting from 0, the test could not tell a mode
        // that is forced off from one that was never on.
        fx.composeMode = 1;
        // An empty path stands for a request without a base mail.
        const QString path = c.base ? fx.putMail(QStringLiteral("m1"), HtmlOnlyMailWithAttachments()) : QString();
        MailSendFrm form(fx.editor, fx.links());
        form.Load();
        form.StartCom(ComposeFixture::SendLine(path, c.mode, c.sentFlag));
        EXPECT_EQ(form.htmlSend(), 0) << c.name;
        form.HtmlCheckClick(1);
        EXPECT_EQ(form.htmlSend(), 0) << c.name << ": the check box cannot turn it on";
        EXPECT_FALSE(fx.editor.html.contains(QStringLiteral("<img"), Qt::CaseInsensitive)) << c.name;
        // The whole list is compared, so a second notice or one in the wrong row fails too.
        EXPECT_EQ(fx.seen.notices, c.told ? QStringList{QString::fromUtf16(ComposeWindow::Texts::kHtmlDropped)}
                                          : QStringList())
            << c.name;
        if (c.base) {
            EXPECT_TRUE(form.replyPane().text().contains(text)) << c.name << ": " << form.replyPane().text().toStdString();
        }
        if (c.told) {
            EXPECT_TRUE(fx.editor.html.contains(text)) << c.name << ": the body carries the text";
            QStringList rows;
            // The rows count from 1. Those with "1" in column 11 are passed over, and of what
            // remains only the PDF may be left; column 0 begins with the file's name.
            for (int row = 1; row <= form.attachments().rows().rowCount(); ++row)
                if (form.attachments().rows().cell(row, 11) != QLatin1String("1")) rows << form.attachments().rows().cell(row, 0);
            ASSERT_EQ(rows.size(), 1) << c.name << ": " << rows.join(u'|').toStdString();
            EXPECT_TRUE(rows[0].startsWith(QStringLiteral("memo.pdf"))) << c.name << ": the attachment stays, the picture goes";
        }
        form.Unload();
        // The window closes with its HTML mode at 0, yet the stored value is still 1. Compare the
        // case of the last window below, where a mode the user has chosen is written back.
        EXPECT_EQ(fx.composeMode, 1) << c.name << ": plain by force is no choice to keep";
    }
}

// A forwarded page that its pictures' paths would make longer than the HTML
// views show (half a megabyte of references became a page of 138 MB) is not
// rewritten: its text is carried, and a box says why.
TEST(MailSendFrmSetUp, AForwardedPageThePathsWouldMakeTooLongCarriesItsText) {
    ComposeFixture fx;
    fx.composeMode = 1;
    QByteArray mail = HtmlOnlyMailWithAttachments();
    // Each short reference is 30 bytes, so 16000 of them make 480,000 bytes. The searched text
    // must match the helper's mail exactly: replace() does nothing when it finds no match, and the
    // page would then stay small.
    mail.replace("<img src=\"cid:rose@example.org\">", QByteArray("<img src=cid:rose@example.org>").repeated(16000));
    // The picture's name becomes 251 ampersands and ".png", 255 characters in all. An ampersand
    // also has to be escaped in HTML, so every reference grows far beyond its 30 bytes.
    mail.replace("name=\"rose.png\"", "name=\"" + QByteArray(251, '&') + ".png\"");
    const QString path = fx.putMail(QStringLiteral("m1"), mail);
    MailSendFrm form(fx.editor, fx.links());
    form.Load();
    form.StartCom(ComposeFixture::SendLine(path, 2, 0));
    ASSERT_EQ(fx.seen.notices.size(), 1);
    EXPECT_TRUE(fx.seen.notices[0].startsWith(QStringLiteral("（HTMLのページが大きいため（"))) << fx.seen.notices[0].toStdString();
    EXPECT_TRUE(fx.editor.html.contains(QStringLiteral("バラが咲きました")));
    EXPECT_FALSE(fx.editor.html.contains(QStringLiteral("<img"), Qt::CaseInsensitive));
    EXPECT_LT(fx.editor.html.size(), MailEasyOutModule::kMostShownPageBytes);
    form.Unload();
}

// Sending runs through its stages in order: missing fields, the question about an unedited reply,
// the writer and the hand-over to the main program. A row that stops at one stage must show
// nothing of the later ones.
TEST(MailSendFrmSend, ChecksQuestionsAndTheWriter) {
    struct Case {
        const char* name;
        int mode;
        QString to, subject, sender;
        bool bodyEdited;
        int answer;
        bool writeOk;
        bool sent;
        int questions;
        QStringList notices;
        // Defaulted, so that only the row with a failing hand-over has to name it.
        QString handOverFailure = {};
    };
    // Each missing field adds one line ending in CRLF. They are joined in the order To, subject,
    // sender and shown as a single notice.
    const QString needTo = QString::fromUtf16(ComposeWindow::Texts::kNeedTo) + QStringLiteral("\r\n");
    const QString needSubject = QString::fromUtf16(ComposeWindow::Texts::kNeedSubject) + QStringLiteral("\r\n");
    const QString needSender = QString::fromUtf16(ComposeWindow::Texts::kNeedSender) + QStringLiteral("\r\n");
    const QString failed = QString::fromUtf16(ComposeWindow::Texts::kWriteFailed);
    const QString a = QStringLiteral("a@example.jp"), s = QStringLiteral("件名"), f = QStringLiteral("taro@example.jp");
    // The forward row answers no and is still sent, which proves that no question was put. A
    // failed write and a failed hand-over both leave one notice and no word to the main program.
    const Case cases[] = {
        {"everything missing: one message", 0, {}, {}, {}, true, 6, true, false, 0, {needTo + needSubject + needSender}},
        {"subject missing", 0, a, {}, f, true, 6, true, false, 0, {needSubject}},
        {"an edited new mail goes without a question", 0, a, s, f, true, 6, true, true, 0, {}},
        {"an unedited reply asks; yes sends", 1, a, s, f, false, 6, true, true, 1, {}},
        {"an unedited reply asks; no keeps the window", 1, a, s, f, false, 7, true, false, 1, {}},
        {"a forward never asks", 2, a, s, f, false, 7, true, true, 0, {}},
        {"a failed write: no notice to the main program", 0, a, s, f, true, 6, false, false, 0, {failed}},
        {"a failed hand-over keeps the window and says why", 0, a, s, f, true, 6, true, false, 0,
         {QStringLiteral("書けません：/box/x（ディスクがいっぱいです）")},
         QStringLiteral("書けません：/box/x（ディスクがいっぱいです）")},
    };
    for (const Case& c : cases) {
        ComposeFixture fx;
        MailSendFrm form(fx.editor, fx.links());
        form.Load();
        form.StartCom(ComposeFixture::SendLine({}, c.mode, 0));
        // The fields are filled after StartCom, because StartCom sets recipients and subject
        // itself.
        form.recipients().setTo(c.to);
        form.setSubject(c.subject);
        form.SetShownSender(c.sender);
        fx.editor.userEdited = c.bodyEdited;
        fx.editor.text = QStringLiteral("本文\r\n");
        fx.answer = c.answer;
        fx.writeOk = c.writeOk;
        fx.handOverFailure = c.handOverFailure;
        // Questions are counted from here on, so any asked during the set-up do not enter the sum.
        const int before = int(fx.seen.questions.size());
        EXPECT_EQ(form.PostCom(), c.sent) << c.name;
        EXPECT_EQ(int(fx.seen.questions.size()) - before, c.questions) << c.name;
        EXPECT_EQ(fx.seen.notices, c.notices) << c.name;
        EXPECT_EQ(int(fx.seen.notified.size()), c.sent ? 1 : 0) << c.name;
        EXPECT_EQ(form.mailHandedOver(), c.sent) << c.name << ": a window left open still asks before closing";
        if (c.sent) {
            // Two records are compared. The one told to the main program carries the path of the
            // written file in BodyText, while the one given to the writer carries the converted
            // body text itself. Box 2 takes mail to be sent; memos go to box 6.
            const CompanionRecord& r = fx.seen.notified[0];
            EXPECT_EQ(r.Kind, QStringLiteral("SendMail"));
            EXPECT_EQ(r.BoxNo, 2);
            EXPECT_EQ(r.SubjectText, s);
            EXPECT_EQ(r.FromText, f);
            EXPECT_EQ(r.BodyText, QStringLiteral("/box/written"));
            EXPECT_EQ(fx.seen.written[0].BodyText, MsgString::JisTextChg(QStringLiteral("本文\r\n")));
        }
    }
}

// A reply whose quoted pane was typed into while its body was not: the send
// says so and offers the pane for the body; yes puts it there and the window
// sends again once the editor holds it, no goes back to the window.
TEST(MailSendFrmSend, ATypedReplyPaneIsOfferedForTheBodyFirst) {
    struct Case {
        const char* name;
        bool paneTyped;
        bool bodyEdited;
        int answer;
        QString question;  // the one asked ("" none)
        bool pasted;
        bool sent;
    };
    const QString offer = QString::fromUtf16(ComposeWindow::Texts::kAskQuotePaneToBody);
    const QString unedited = QString::fromUtf16(ComposeWindow::Texts::kAskSendUnedited);
    const Case cases[] = {
        {"typed pane, yes: the pane goes into the body first", true, false, 6, offer, true, false},
        {"typed pane, no: nothing goes", true, false, 7, offer, false, false},
        {"typed pane and an edited body: sent as it is", true, true, 6, {}, false, true},
        {"untouched pane: the not-edited question", false, false, 6, unedited, false, true},
    };
    for (const Case& c : cases) {
        ComposeFixture fx;
        MailSendFrm form(fx.editor, fx.links());
        form.Load();
        form.StartCom(ComposeFixture::SendLine({}, 1, 0));
        form.recipients().setTo(QStringLiteral("mother@example.org"));
        form.setSubject(QStringLiteral("RE[1]:x"));
        form.SetShownSender(QStringLiteral("taro@example.jp"));
        // Filling the pane by setText does not count as typing; only ReplyPaneEdit does. The last
        // row relies on this difference.
        form.replyPane().setText(QStringLiteral("> 土曜は晴れ。\r\n"));
        if (c.paneTyped) form.ReplyPaneEdit(QStringLiteral("> 土曜は晴れ。\r\n了解です。"));
        fx.editor.userEdited = c.bodyEdited;
        fx.answer = c.answer;
        // Answering yes to the offer also gives false here. The pane's text is only on its way
        // into the editor, so the mail must not go out yet.
        EXPECT_EQ(form.PostCom(), c.sent) << c.name;
        EXPECT_EQ(fx.seen.questions, c.question.isEmpty() ? QStringList() : QStringList{c.question}) << c.name;
        EXPECT_EQ(fx.editor.pasted, c.pasted ? QStringList{QStringLiteral("> 土曜は晴れ。\r\n了解です。")} : QStringList())
            << c.name;
        // This tells the window to send again once the paste has settled. It is set only when the
        // pane was really pasted.
        EXPECT_EQ(form.takeSendOnceSettled(), c.pasted) << c.name;
        if (!c.pasted) continue;
        // The window's second send, once the editor holds the pane: no question.
        EXPECT_TRUE(form.PostCom()) << c.name;
        // The count is still 1, so the second send repeats neither the offer nor the not-edited
        // question.
        EXPECT_EQ(fx.seen.questions.size(), 1) << c.name;
        EXPECT_EQ(fx.seen.notified.size(), 1u) << c.name;
    }
}

// A memo needs neither recipient nor sender, unlike a send. An empty subject is replaced by the
// time and 作成, while a subject that is present is stored unchanged.
TEST(MailSendFrmMemo, MemosAskOnlyForUnchangedRepliesAndGetATimeSubject) {
    struct Case {
        const char* name;
        int mode;
        QString subject;
        int answer;
        bool saved;
        int questions;
        QString storedSubject;
    };
    // The first row answers no and is saved all the same, so no question can have been asked. Its
    // stored subject depends on the fixture's clock standing at 2026/12/15 09:05.
    const Case cases[] = {
        {"a new mail never asks", 0, QString(), 7, true, 0, QStringLiteral("[2026/12/15 09:05]作成")},
        {"an unchanged reply asks; yes saves", 1, QStringLiteral("RE[1]:x"), 6, true, 1, QStringLiteral("RE[1]:x")},
        {"an unchanged reply asks; no keeps it", 1, QStringLiteral("RE[1]:x"), 7, false, 1, QString()},
    };
    for (const Case& c : cases) {
        ComposeFixture fx;
        MailSendFrm form(fx.editor, fx.links());
        form.Load();
        form.StartCom(ComposeFixture::SendLine({}, c.mode, 0, {}, c.subject));
        fx.answer = c.answer;
        EXPECT_EQ(form.MemoCom(), c.saved) << c.name;
        EXPECT_EQ(int(fx.seen.questions.size()), c.questions) << c.name;
        // An ASSERT, because the lines below read the first element and need it to exist.
        ASSERT_EQ(int(fx.seen.notified.size()), c.saved ? 1 : 0) << c.name;
        if (c.saved) {
            EXPECT_EQ(fx.seen.notified[0].BoxNo, 6) << c.name;
            EXPECT_EQ(fx.seen.notified[0].SubjectText, c.storedSubject) << c.name;
        }
    }
}

// QueryUnload returns true to keep the window open. The rows that expect no question answer no, so
// a question asked by mistake would show up as a cancelled closing as well.
TEST(MailSendFrmClose, TheQuestionNamesTheSubjectUnlessHandedOverOrQuit) {
    struct Case {
        const char* name;
        bool handedOver;
        bool quit;
        UnloadReason reason;
        int answer;
        bool cancelled;
        bool asked;
    };
    const Case cases[] = {
        {"unsent: asked, no keeps it open", false, false, UnloadReason::CloseBox, 7, true, true},
        {"unsent: asked, yes closes", false, false, UnloadReason::CloseBox, 6, false, true},
        {"unsent, closed by a command: asked", false, false, UnloadReason::Code, 7, true, true},
        {"handed over: no question", true, false, UnloadReason::CloseBox, 7, false, false},
        {"after Q: no question", false, true, UnloadReason::CloseBox, 7, false, false},
        {"the desktop session ending: no question", false, false, UnloadReason::SystemEnding, 7, false, false},
    };
    for (const Case& c : cases) {
        ComposeFixture fx;
        MailSendFrm form(fx.editor, fx.links());
        form.Load();
        form.StartCom(ComposeFixture::SendLine({}, 0, 0, {}, QStringLiteral("週末")));
        // Saving a memo counts as handing the mail over. For a new mail it asks nothing, so the
        // list of questions is still empty when the closing is tested.
        if (c.handedOver) {
            ASSERT_TRUE(form.MemoCom()) << c.name;
        }
        fx.quit = c.quit;
        fx.answer = c.answer;
        EXPECT_EQ(form.QueryUnload(c.reason), c.cancelled) << c.name;
        ASSERT_EQ(fx.seen.questions.size(), c.asked ? 1 : 0) << c.name;
        if (c.asked) {
            // The subject stands on a line of its own in 『』, so that the user can tell which of
            // several windows is asking.
            EXPECT_EQ(fx.seen.questions[0], QStringLiteral("『週末』\r\nメールが転送されていませんが、このまま終了しますか？"));
        }
    }
}

// Two windows are loaded with the same settings and changed in different ways. Closing the first
// must store nothing, and closing the last stores that window's own values, not a mixture of both.
TEST(MailSendFrmClose, OnlyTheLastWindowKeepsItsSettings) {
    ComposeFixture fx;
    const QString app = QStringLiteral("QOR_MailS"), section = QStringLiteral("MailSendFrm");
    // Earlier cases of this program may have kept a window's settings already.
    SettingsStore::DeleteSetting(app, section, QStringLiteral("送信詳細モード"));
    MailSendFrm first(fx.editor, fx.links());
    MailSendFrm second(fx.editor, fx.links());
    first.Load();
    second.Load();
    first.settings().DetailMode = 1;
    first.settings().PrefixSeparator = QStringLiteral(">> ");
    // Tells the window that another one is still open.
    fx.last = false;
    first.Unload();
    EXPECT_EQ(SettingsStore::GetSetting(app, section, QStringLiteral("送信詳細モード")), QString());
    second.settings().AutoCheck = 1;
    second.HtmlCheckClick(1);
    fx.last = true;
    second.Unload();
    // The stored "0" is the second window's own detail mode; the 1 set in the first was dropped
    // with it. The prefix below is "2> " for the same reason, and not the first window's ">> ".
    EXPECT_EQ(SettingsStore::GetSetting(app, section, QStringLiteral("送信詳細モード")), QStringLiteral("0"));
    EXPECT_EQ(SettingsStore::GetSetting(app, section, QStringLiteral("自動チェックモード")), QStringLiteral("1"));
    EXPECT_EQ(SettingsStore::GetSetting(app, section, QStringLiteral("返信文字情報")), QStringLiteral("2> "));
    EXPECT_EQ(fx.composeMode, 1) << "the last window leaves its HTML mode";
}

// When the main program ends there is nobody to ask, so whether the body was typed into decides
// alone. The mail has no recipient and no subject, and is still kept.
TEST(MailSendFrmQuit, TypedMailIsKeptAsAMemoAndAnUntouchedOneIsNot) {
    for (const bool typed : {true, false}) {
        ComposeFixture fx;
        fx.quit = true;
        MailSendFrm form(fx.editor, fx.links());
        form.Load();
        form.StartCom(ComposeFixture::SendLine({}, 0, 0));
        fx.editor.userEdited = typed;
        fx.editor.text = QStringLiteral("書きかけ");
        // The return value says whether a memo was saved, and the record told to the main program
        // must agree with it.
        EXPECT_EQ(form.SaveForQuit(), typed);
        ASSERT_EQ(int(fx.seen.notified.size()), typed ? 1 : 0);
        if (typed) {
            EXPECT_EQ(fx.seen.notified[0].BoxNo, 6);
        }
        EXPECT_FALSE(form.QueryUnload(UnloadReason::CloseBox)) << "no question after Q";
    }
}

}  // namespace
