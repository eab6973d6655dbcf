// The real composer on an X display with a window manager, as a family's
// desktop shows it: QOR_MailS started against a data folder laid out as the
// station keeps it (its "acount.ini", mail in the boxes), driven as slot 0
// through the channel as KivoMail would, and its windows through keys typed
// at the X server. What comes out is read back: the "SendMail" lines and the
// mail files, through Python's email package.
#pragma once

#include "foundation/channel/companion_record.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/station_process.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace composertest {

// The station's two accounts: 太郎's (the standard one, taro@example.jp) and
// 花子's (hanako@example.net).
inline const QString kTaro = QStringLiteral("taro@example.jp");
inline const QString kHanako = QStringLiteral("hanako@example.net");

// The accounts' "acount.ini" as the station writes it.
QByteArray TwoAccountsFile();

// A stored mail of the receive box (Japanese, ISO-2022-JP) to answer.
struct BaseMail {
    QString from = QStringLiteral("=?UTF-8?B?5q+N?= <mother@example.org>");  // 母
    QString to;
    QString cc;
    QString subject = QStringLiteral("=?UTF-8?B?6YCx5pyr44Gu5LqI5a6a?=");     // 週末の予定
    QString body = QStringLiteral("Lunch on Saturday?\r\n");
};
QByteArray MailBytes(const BaseMail& mail);

// The fields of a sent mail as a mail program reads them.
struct ReadMail {
    QString subject;
    QStringList from;
    QStringList fromNames;
    QStringList to;
    QStringList cc;
    QString text;  // the text/plain part
    QString html;  // the text/html part; null when the mail has none
    QString xMailer;
    QJsonObject whole;
};
std::optional<ReadMail> ReadBack(const QString& path);

// An X display of its own with openbox, the environment the station's
// programs need on it (web views without a sandbox or GPU), and the family's
// hands: keys typed at the server, windows found by their titles.
class Desktop {
public:
    // Skips (with the reason in *why) when Xvfb or openbox is missing.
    bool start(QString* why);

    // The first viewable window whose title holds the text (two minutes).
    xcb_window_t waitWindow(const QString& title, int timeoutMs = 120000);
    // A viewable window whose title holds the text, other than those given.
    xcb_window_t waitOtherWindow(const QString& title, const QList<xcb_window_t>& known, int timeoutMs = 120000);
    // Waits until a caret blinks in the window (two shots a moment apart
    // differ in a thin upright strip only): the editor has loaded its
    // document and takes keys.
    bool waitCaret(xcb_window_t window, int timeoutMs = 120000);
    // Waits until the window shows more than a blinking caret changed since
    // the shot before (typed text drawn).
    bool waitTyped(xcb_window_t window, const QImage& before, int timeoutMs = 60000);
    // Gives the window the focus.
    bool focus(xcb_window_t window);
    // Types what a US keyboard has keys for (ASCII) as a user does.
    bool type(const QString& text);
    // Clicks into the window's editor below its text, as a family member
    // clicks into a mail before writing, then types there and waits until it
    // shows the text (only its caret still changes), so what is sent next
    // holds it.
    bool typeInEditor(xcb_window_t window, const QString& text);
    // The editor's place in a shot of the window: the white rows at its
    // bottom (the page's white reaches the window's left edge there, where
    // the fields and the splitter above are grey).
    static QRect EditorArea(const QImage& window);
    // The page's and the fields' white.
    static bool White(QRgb pixel) { return qRed(pixel) >= 250 && qGreen(pixel) >= 250 && qBlue(pixel) >= 250; }
    bool enter();
    // Alt + the menu's letter, then the entry's letter; each waits for the
    // menu to open and to close.
    bool menu(char menuLetter, char entryLetter);
    // Alt + the menu's letter, then the entry so many places below the first
    // (where two entries share a letter).
    bool menuEntry(char menuLetter, int below);
    // A question or notice box ("確認") is on the screen; answers it with a key.
    bool questionShown() { return screen_->find(QStringLiteral("確認")) != 0; }
    bool answer(quint32 keysym);

    kivotest::XScreen& screen() { return *screen_; }
    kivotest::XvfbDisplay& display() { return *display_; }

    // The environment the station's programs start with; a test may change
    // it (sandbox_ unset: the browser's sandbox on, as the station runs it).
    std::unique_ptr<kivotest::ScopedEnvironment> x_, platform_, leaks_, sandbox_, flags_;

private:
    // Alt + the menu's letter; the menu's pop-up once it is drawn, 0 when
    // none came.
    xcb_window_t openMenu(char menuLetter);
    // Waits until the menu's pop-up is gone (an entry was taken).
    bool menuClosed(xcb_window_t menu);

    std::unique_ptr<kivotest::XvfbDisplay> display_;
    std::unique_ptr<kivotest::XScreen> screen_;
};

// The composer alone, driven as slot 0 as KivoMail drives it.
class ComposerDesk : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file of the data folder.
    void put(const QString& relative, const QByteArray& bytes) const;
    // Starts QOR_MailS and waits for its "Active", as KivoMail starts it
    // for a request when it does not run.
    bool startComposer();
    // The composer ends by itself a tick after its last window: waits for
    // that, true when it ended cleanly.
    bool waitComposerEnded();
    // A "Send" record from slot 0, as KivoMail's requests are.
    bool request(const CompanionRecord& record);
    // Waits for the composer's next "SendMail" line of the box and gives the
    // mail's path; "" when none came, or a question box stands in the way.
    QString waitMailWritten(int box, int timeoutMs = 120000);

    xcb_window_t waitWindow(const QString& title, int timeoutMs = 120000) { return desk.waitWindow(title, timeoutMs); }
    bool waitCaret(xcb_window_t window) { return desk.waitCaret(window); }
    bool focus(xcb_window_t window) { return desk.focus(window); }
    bool type(const QString& text) { return desk.type(text); }
    bool typeInEditor(xcb_window_t window, const QString& text) { return desk.typeInEditor(window, text); }
    static QRect EditorArea(const QImage& window) { return Desktop::EditorArea(window); }
    static bool White(QRgb pixel) { return Desktop::White(pixel); }
    bool menu(char menuLetter, char entryLetter) { return desk.menu(menuLetter, entryLetter); }
    bool questionShown() { return desk.questionShown(); }
    kivotest::XScreen& screen() { return desk.screen(); }
    kivotest::XvfbDisplay& display() { return desk.display(); }

    Desktop desk;
    std::unique_ptr<kivotest::ScopedEnvironment>& sandbox_ = desk.sandbox_;
    std::unique_ptr<kivotest::MainSide> main_;
    kivotest::StationProcess composer_;
    std::map<int, int> written_;  // "SendMail" lines taken, by box
};

}  // namespace composertest
