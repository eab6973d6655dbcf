// The compose window's recipient buttons, completion and check with what the
// picker answers, and the Edit menu's clipboard commands by the focused field.
#include "composer/window/mail_send_frm.h"
#include "platform/cp932.h"
#include "tests/composer/window/compose_fixture.h"

#include <gtest/gtest.h>

namespace {

using composetest::ComposeFixture;
using ComposeWindow::MailSendFrm;
namespace Kinds = ComposeWindow::FocusKinds;

// A picker that records each request and answers with set texts.
struct FakePicker {
    struct Request {
        int target, scope;
        QString to, cc;
        int mode;
    };
    std::vector<Request> requests;
    QString to, cc;
    bool answer = true;
    bool operator()(int target, int scope, QString& t, QString& c, int mode) {
        // The request has to be recorded first, because the next two lines overwrite the very
        // texts it was asked with. They are overwritten even when the answer is false, so the
        // window itself must disregard them after a cancel.
        requests.push_back({target, scope, t, c, mode});
        t = to;
        c = cc;
        return answer;
    }
};

// The picker is reached in two ways, told apart by the mode: 0 opens it for choosing, 1 completes
// what was typed. Choosing passes the field as the target and sends both texts. Completing keeps
// target 0 and leaves the other field's text out.
TEST(MailSendFrmRecipients, ButtonsCompletionAndTheCheckAskThePickerAndTakeItsTexts) {
    struct Case {
        const char* name;
        const char* action;  // select0 select1 complete0 complete1 check
        QString typedTo, typedCc;
        // Handed through unchanged as the scope of the request.
        int listMode;
        QString answerTo, answerCc;
        bool answer;
        // What the picker was asked.
        int target;
        QString askedTo, askedCc;
        int mode;
        QString to, cc;  // the fields afterwards
    };
    const QString full = QStringLiteral("\"母\" <mother@example.org>");
    const QString clinic = QStringLiteral("\"歯医者\" <clinic@example.com>");
    // The row for 補完 beside To shows the rule for taking answers: the picker returns an empty Cc,
    // but Cc keeps 歯医 because it was not part of the request. The first row is the opposite: both
    // fields were sent, so the empty answer clears Cc. A target of -1 means the picker must not be
    // called.
    const Case cases[] = {
        {"宛先 opens the picker on both fields", "select0", "母", "x@example.jp", 1, full, {}, true, 0, "母",
         "x@example.jp", 0, full, {}},
        {"ＣＣ targets Cc", "select1", {}, {}, 0, {}, clinic, true, 1, {}, {}, 0, {}, clinic},
        {"a cancelled picker changes nothing", "select0", "母", {}, 0, {}, {}, false, 0, "母", {}, 0, "母", {}},
        {"補完 beside To sends To alone", "complete0", "母", "歯医", 0, full, {}, true, 0, "母", {}, 1, full, "歯医"},
        {"補完 beside Cc sends Cc alone", "complete1", "母", "歯医", 0, {}, clinic, true, 0, {}, "歯医", 1, "母",
         clinic},
        {"completing nothing is not attempted", "complete0", {}, "歯医", 0, {}, {}, true, -1, {}, {}, 0, {}, "歯医"},
        {"a completion that fails keeps the text", "complete0", "誰", {}, 0, {}, {}, false, 0, "誰", {}, 1, "誰", {}},
        {"the check completes both", "check", "母", "歯医", 0, full, clinic, true, 0, "母", "歯医", 1, full, clinic},
        {"the check with To empty completes Cc", "check", {}, "歯医", 0, {}, clinic, true, 0, {}, "歯医", 1, {},
         clinic},
    };
    for (const Case& c : cases) {
        ComposeFixture fx;
        FakePicker picker;
        picker.to = c.answerTo;
        picker.cc = c.answerCc;
        picker.answer = c.answer;
        ComposeWindow::ComposeLinks links = fx.links();
        // Passed by reference, so the requests land in this picker. A copy inside the links would
        // record them out of the test's sight.
        links.sendListReq = std::ref(picker);
        MailSendFrm form(fx.editor, links);
        form.Load();
        form.settings().ListMode = c.listMode;
        form.recipients().setTo(c.typedTo);
        form.recipients().setCc(c.typedCc);
        const QString action = QString::fromLatin1(c.action);
        // The last character of the action is the field's number, 0 for To and 1 for Cc.
        if (action.startsWith(u"select")) form.SendSelect(action.right(1).toInt());
        if (action.startsWith(u"complete")) form.AddHokkanCom(action.right(1).toInt());
        if (action == u"check") form.RecipientCheck();
        if (c.target < 0) {
            EXPECT_TRUE(picker.requests.empty()) << c.name;
        } else {
            // Exactly one request: the check asks for both fields together and not once for each.
            ASSERT_EQ(picker.requests.size(), 1u) << c.name;
            const FakePicker::Request& r = picker.requests[0];
            EXPECT_EQ(r.target, c.target) << c.name;
            EXPECT_EQ(r.scope, c.listMode) << c.name;
            EXPECT_EQ(r.to, c.askedTo) << c.name;
            EXPECT_EQ(r.cc, c.askedCc) << c.name;
            EXPECT_EQ(r.mode, c.mode) << c.name;
        }
        EXPECT_EQ(form.recipients().to(), c.to) << c.name;
        EXPECT_EQ(form.recipients().cc(), c.cc) << c.name;
    }
}

// All four pairs of send or memo with the check on or off go through the same set-up. Only the
// setting may decide whether the name typed in To is completed before the mail is written.
TEST(MailSendFrmRecipients, TheAutomaticCheckRunsBeforeSendingAndSaving) {
    for (const bool memo : {false, true}) {
        for (const int autoCheck : {0, 1}) {
            ComposeFixture fx;
            FakePicker picker;
            picker.to = QStringLiteral("\"母\" <mother@example.org>");
            ComposeWindow::ComposeLinks links = fx.links();
            links.sendListReq = std::ref(picker);
            MailSendFrm form(fx.editor, links);
            form.Load();
            form.StartCom(ComposeFixture::SendLine({}, 0, 0));
            form.settings().AutoCheck = autoCheck;
            form.recipients().setTo(QStringLiteral("母"));
            form.setSubject(QStringLiteral("件名"));
            form.SetShownSender(QStringLiteral("taro@example.jp"));
            // The body counts as edited and the mail is new, so no question comes between the
            // check and the writer.
            fx.editor.userEdited = true;
            ASSERT_TRUE(memo ? form.MemoCom() : form.PostCom());
            ASSERT_EQ(fx.seen.written.size(), 1u);
            // The written record is compared and not the field, which proves that the completion
            // came before the writing.
            EXPECT_EQ(fx.seen.written[0].ToText, autoCheck == 1 ? picker.to : QStringLiteral("母"))
                << (memo ? "memo" : "send") << " with the check " << autoCheck;
        }
    }
}

// A text box that records what the commands do to it.
struct FakeField : ComposeWindow::TextFieldPort {
    QString value;
    int selStart = 0, selLength = 0;
    bool focused = false;
    QString text() const override { return value; }
    QString selectedText() const override { return value.mid(selStart, selLength); }
    // Afterwards nothing is selected and the start stays put, so a second call would insert at the
    // same place.
    void replaceSelection(const QString& t) override {
        value.replace(selStart, selLength, t);
        selLength = 0;
    }
    void setText(const QString& t) override { value = t; }
    void focus() override { focused = true; }
};

// Every field starts with the same text and selection, so a change in the wrong place is easy to
// tell. The clipboard starts as "XY" and shows whether a command wrote to it.
TEST(MailSendFrmClipboard, EachCommandActsOnTheFocusedField) {
    struct Case {
        const char* name;
        int focus;
        // The Edit menu's commands: 0 copies, 1 cuts, 2 pastes and 3 is the quote-paste.
        int command;
        bool source;
        QString clipboardAfter;
        QString fieldAfter;  // of the focused field (the source box for quote-paste in the source view)
        // The editor is driven by numbered commands and not through a text field. The clipboard
        // links stay untouched in these rows, so "XY" remains.
        QStringList editorCommands;
        QStringList pasted;  // into the editor
    };
    // Every field holds "abcdef" with "cd" selected; the clipboard holds "XY".
    const Case cases[] = {
        {"copy in the subject", Kinds::kSubject, 0, false, "cd", "abcdef", {}, {}},
        {"cut in To", Kinds::kTo, 1, false, "cd", "abef", {}, {}},
        {"paste in Cc", Kinds::kCc, 2, false, "XY", "abXYef", {}, {}},
        {"copy in the reply pane", Kinds::kReplyPane, 0, false, "cd", "abcdef", {}, {}},
        {"copy in the sender box takes it whole", Kinds::kSender, 0, false, "abcdef", "abcdef", {}, {}},
        {"cut in the sender box: whole text copied, selection gone", Kinds::kSender, 1, false, "abcdef", "abef", {},
         {}},
        {"paste in the sender box replaces it", Kinds::kSender, 2, false, "XY", "XY", {}, {}},
        {"copy in the editor", Kinds::kEditor, 0, false, "XY", {}, {"5002"}, {}},
        {"cut in the editor deletes without the clipboard", Kinds::kEditor, 1, false, "XY", {}, {"5004"}, {}},
        {"paste in the editor", Kinds::kEditor, 2, false, "XY", {}, {"5032"}, {}},
        {"quote-paste: the reply pane's selection into the editor", Kinds::kReplyPane, 3, false, "cd", "abcdef", {},
         {"cd"}},
        {"quote-paste in the source view pastes the clipboard there", Kinds::kSource, 3, true, "XY", "abXYef", {}, {}},
        {"an unknown focus does nothing", 99, 2, false, "XY", {}, {}, {}},
    };
    for (const Case& c : cases) {
        ComposeFixture fx;
        QHash<int, FakeField*> byKind;
        // The editor has no entry here. For it and for the unknown focus 99 the lookup gives a
        // null pointer, so a null result from textField is part of what the window must cope with.
        for (const int kind : {Kinds::kReplyPane, Kinds::kSubject, Kinds::kSource, Kinds::kTo, Kinds::kCc, Kinds::kSender})
            byKind.insert(kind, new FakeField);
        for (FakeField* f : std::as_const(byKind)) {
            f->value = QStringLiteral("abcdef");
            f->selStart = 2;
            f->selLength = 2;
        }
        QString clipboard = QStringLiteral("XY");
        ComposeWindow::ComposeLinks links = fx.links();
        links.textField = [&](int kind) -> ComposeWindow::TextFieldPort* { return byKind.value(kind); };
        links.clipboardText = [&] { return clipboard; };
        links.setClipboardText = [&](const QString& t) { clipboard = t; };
        MailSendFrm form(fx.editor, links);
        form.Load();
        form.fieldClipboard().setFocusKind(c.focus);
        // Must come before the command, because the quote-paste chooses its target by the view
        // that is open.
        if (c.source) form.SourceSwitch();
        form.EditComExec(c.command);
        EXPECT_EQ(clipboard, c.clipboardAfter) << c.name;
        // In the source view the quote-paste works on the source box; otherwise the field to look
        // at is the focused one.
        const int fieldKind = c.command == 3 && c.source ? Kinds::kSource : c.focus;
        if (FakeField* f = byKind.value(fieldKind)) {
            EXPECT_EQ(f->value, c.fieldAfter) << c.name;
            // Copy, cut and paste give the focus back to their field. The quote-paste is let off,
            // as its text goes elsewhere.
            EXPECT_TRUE(f->focused || c.command == 3) << c.name << ": the field has the focus again";
        }
        EXPECT_EQ(fx.editor.commands, c.editorCommands) << c.name;
        EXPECT_EQ(fx.editor.pasted, c.pasted) << c.name;
        // The menu entry depends on the reply pane having the focus and on nothing else. The
        // source view row expects it disabled, although the command works there when called
        // directly.
        EXPECT_EQ(form.QuotePasteEnabled(), c.focus == Kinds::kReplyPane) << c.name;
        // The fields belong to this case and the form's links still point to them, so no call on
        // the form may follow.
        qDeleteAll(byKind);
    }
}

// The result is the kind of the text box that should undo, or -1 when no text box is concerned.
// That covers the editor, the reply pane and any command other than undo and redo.
TEST(MailSendFrmClipboard, TheToolBarsUndoGoesToTheFocusedTextBox) {
    ComposeFixture fx;
    MailSendFrm form(fx.editor, fx.links());
    const struct {
        int focus, command, target;
    } cases[] = {
        {Kinds::kSubject, ComposeWindow::kCmdUndo, Kinds::kSubject},
        {Kinds::kTo, ComposeWindow::kCmdRedo, Kinds::kTo},  // REDO undoes there as well
        {Kinds::kCc, ComposeWindow::kCmdUndo, Kinds::kCc},
        {Kinds::kEditor, ComposeWindow::kCmdUndo, -1},
        {Kinds::kReplyPane, ComposeWindow::kCmdUndo, -1},
        {Kinds::kSubject, ComposeWindow::kCmdCopy, -1},
    };
    for (const auto& c : cases) {
        form.fieldClipboard().setFocusKind(c.focus);
        EXPECT_EQ(form.ToolUndoTarget(c.command), c.target) << c.focus << " " << c.command;
    }
}

// Both commands paste at the caret but treat the clipboard differently: inserting a signature
// gives back the earlier text, while copying the answered mail leaves that mail there.
TEST(MailSendFrmClipboard, SignaturesAndTheAnsweredMailArePastedAtTheCaret) {
    for (const bool withFile : {true, false}) {
        ComposeFixture fx;
        // The signature file is stored in CP932, so it is encoded before it is written.
        if (withFile) fx.folder.put(QStringLiteral("Sign.ini"), Cp932::encode(QStringLiteral("--\r\n山田 太郎\r\n")));
        QString clipboard = QStringLiteral("前の内容");
        ComposeWindow::ComposeLinks links = fx.links();
        links.clipboardText = [&] { return clipboard; };
        links.setClipboardText = [&](const QString& t) { clipboard = t; };
        MailSendFrm form(fx.editor, links);
        // A line break goes in front of the signature, so it starts on a line of its own. Without
        // the file this break is all that is left.
        form.SignInsert(0);
        EXPECT_EQ(fx.editor.pasted, QStringList{withFile ? QStringLiteral("\r\n--\r\n山田 太郎\r\n") : QStringLiteral("\r\n")})
            << "a missing signature inserts an empty line";
        EXPECT_EQ(clipboard, QStringLiteral("前の内容")) << "the clipboard gets its text back";
        form.replyPane().setText(QStringLiteral("> 土曜は晴れ。\r\n"));
        form.ReplyCopy();
        EXPECT_EQ(fx.editor.pasted.last(), form.replyPane().text());
        EXPECT_EQ(clipboard, form.replyPane().text()) << "the clipboard keeps the answered mail";
    }
}

TEST(MailSendFrmClipboard, AnEmptyClipboardPastesNothing) {
    ComposeFixture fx;
    FakeField subject;
    subject.value = QStringLiteral("abcdef");
    subject.selStart = 2;
    subject.selLength = 2;
    ComposeWindow::ComposeLinks links = fx.links();
    links.textField = [&](int) -> ComposeWindow::TextFieldPort* { return &subject; };
    links.clipboardText = [] { return QString(); };
    MailSendFrm form(fx.editor, links);
    form.fieldClipboard().setFocusKind(Kinds::kSubject);
    // The selection "cd" makes the difference visible: replacing it with an empty text would leave
    // "abef", so an unchanged "abcdef" proves that nothing was replaced.
    form.EditComExec(2);
    EXPECT_EQ(subject.value, QStringLiteral("abcdef"));
}

// A mail to forward: from mother, a line of text.
const QByteArray kForwardedMail = "From: mother@example.org\r\nTo: taro@example.jp\r\nSubject: weekend\r\n"
                                  "Date: Mon, 14 Dec 2026 09:00:00 +0900\r\n\r\nSaturday is fine.\r\n";

// A paste is an edit: a forward whose body was changed only through
// 返信のｺﾋﾟｰ or the reply pane's カット＆ペースト is kept when the main
// program ends; an untouched one is not.
TEST(MailSendFrmClipboard, AForwardChangedOnlyByAPasteOfTheAnsweredMailIsKept) {
    struct Case {
        const char* name;
        int paste;  // 0 none, 1 返信のｺﾋﾟｰ, 2 the pane's selection
        bool kept;
    };
    for (const Case& c : {Case{"untouched", 0, false}, Case{"返信のｺﾋﾟｰ", 1, true}, Case{"カット＆ペースト", 2, true}}) {
        // Names the row in a failure message, since the checks below do not add it themselves.
        SCOPED_TRACE(c.name);
        ComposeFixture fx;
        fx.quit = true;
        FakeField pane;
        pane.value = QStringLiteral("> 土曜は晴れ。");
        pane.selLength = int(pane.value.size());
        ComposeWindow::ComposeLinks links = fx.links();
        // Every kind gives the same pane, so the test need not set a focus before the quote-paste.
        links.textField = [&](int) -> ComposeWindow::TextFieldPort* { return &pane; };
        links.clipboardText = [] { return QString(); };
        links.setClipboardText = [](const QString&) {};
        MailSendFrm form(fx.editor, links);
        form.Load();
        form.StartCom(ComposeFixture::SendLine(fx.putMail(QStringLiteral("m1"), kForwardedMail), 2, 0));
        if (c.paste == 1) form.ReplyCopy();
        if (c.paste == 2) form.EditComExec(3);
        // The fixture's edited flag is never set by hand here, so the paste alone has to make the
        // mail count as changed.
        EXPECT_EQ(form.SaveForQuit(), c.kept);
        EXPECT_EQ(int(fx.seen.notified.size()), c.kept ? 1 : 0);
    }
}

}  // namespace
