/*
 * Runs a real composer process on a private X display and drives it from outside, as the tests'
 * main side and as a user at the keyboard. SetUp brings up the display, claims the main slot and
 * writes the account file. A test then starts the composer, sends it a request over the channel,
 * works its windows through X keys and clicks, and learns from the composer's "SendMail" lines
 * which file to read back. Waits poll until a condition holds or time runs out, and report failure
 * through an empty, zero or false result, so callers must check it.
 */
#include "tests/composer/desk/composer_desk.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "tests/support/outside_tool.h"
#include "tests/support/smtp_road_peer.h"
#include "tests/support/station_waits.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <X11/keysym.h>


namespace composertest {

namespace {

// Cells are quoted but not escaped, so a cell must not hold a quote itself. The two cells taro and
// an empty one become "taro","" and a CRLF.
QString AccountLine(const QStringList& cells) {
    QStringList quoted;
    for (const QString& c : cells) quoted << u'"' + c + u'"';
    return quoted.join(u',') + QStringLiteral("\r\n");
}

QStringList Strings(const QJsonValue& value) {
    QStringList out;
    for (const QJsonValue& v : value.toArray()) out << v.toString();
    return out;
}

// The first part of the type, depth first; null when there is none.
QString PartText(const QJsonObject& part, QLatin1String type) {
    if (part[u"type"].toString() == type) return part[u"text"].toString();
    for (const QJsonValue& p : part[u"parts"].toArray()) {
        const QString text = PartText(p.toObject(), type);
        // The test is for null, not for empty, since null is how a branch says it holds no such
        // part. A matching part without a "text" string gives null too, and the search then goes
        // on to its siblings.
        if (!text.isNull()) return text;
    }
    return QString();
}

}  // namespace

QByteArray TwoAccountsFile() {
    // User, SMTP, POP3, domain, password, ports, ..., master, id, ...,
    // nickname (column 10) and the rest as a fresh account has them.
    const QString taro = AccountLine({"taro", "smtp.example.jp", "pop.example.jp", "example.jp", "", "25", "110", "",
                                      "0000", "0001", QStringLiteral("太郎"), "", "0", "0", "", "15", "", ""});
    const QString hanako = AccountLine({"hanako", "smtp.example.net", "pop.example.net", "example.net", "", "25", "110",
                                        "", "0000", "0002", QStringLiteral("花子"), "", "0", "0", "", "15", "", ""});
    // Both lines are encoded together as CP932, so the names' Japanese characters are not stored
    // as UTF-8.
    return Cp932::encode(taro + hanako);
}

QByteArray MailBytes(const BaseMail& mail) {
    QByteArray bytes = "From: " + mail.from.toUtf8() + "\r\n";
    // An empty To or Cc leaves out the whole header line instead of writing a blank one. The From
    // and Subject go in as given, so a caller wanting encoded words must pass them already
    // encoded, as the defaults of BaseMail do.
    if (!mail.to.isEmpty()) bytes += "To: " + mail.to.toUtf8() + "\r\n";
    if (!mail.cc.isEmpty()) bytes += "Cc: " + mail.cc.toUtf8() + "\r\n";
    bytes += "Subject: " + mail.subject.toUtf8() + "\r\n";
    bytes += "Date: Sat, 12 Dec 2026 09:00:00 +0900\r\nMessage-Id: <base.1@example.org>\r\nMIME-Version: 1.0\r\n"
             "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
    return bytes + mail.body.toUtf8();
}

std::optional<ReadMail> ReadBack(const QString& path) {
    const auto read = kivotest::RunTool(kivotest::kDebianPython3,
                                        {QStringLiteral(KIVO_SOURCE_DIR "/tests/composer/writer/read_mail.py")},
                                        path.toUtf8());
    if (!read) return std::nullopt;
    const QJsonArray mails = QJsonDocument::fromJson(*read).array();
    // Output that is not JSON, or not an array, parses to an empty array and ends here as well.
    // Only the first mail of the array is used, and a field missing from it leaves its member
    // empty.
    if (mails.isEmpty()) return std::nullopt;
    const QJsonObject mail = mails.first().toObject();
    ReadMail out;
    out.subject = mail[u"subject"].toString();
    out.from = Strings(mail[u"from"]);
    out.fromNames = Strings(mail[u"from_names"]);
    out.to = Strings(mail[u"to"]);
    out.cc = Strings(mail[u"cc"]);
    out.text = PartText(mail[u"body"].toObject(), QLatin1String("text/plain"));
    out.html = PartText(mail[u"body"].toObject(), QLatin1String("text/html"));
    out.xMailer = mail[u"x_mailer"].toString();
    out.whole = mail;
    return out;
}

bool Desktop::start(QString* why) {
    // The comma operator sets the reason first and then makes false the returned value. These
    // three checks are the only ways to get false, which SetUp turns into a skip.
    if (!kivotest::XvfbDisplay::Installed()) return *why = QStringLiteral("Xvfb is not installed"), false;
    if (!kivotest::XvfbDisplay::WindowManagerInstalled()) return *why = QStringLiteral("openbox is not installed"), false;
    if (!QFileInfo::exists(kivotest::kDebianPython3)) return *why = QStringLiteral("python3 is not installed"), false;
    display_ = std::make_unique<kivotest::XvfbDisplay>(QStringLiteral("1280x1024x24"));
    // From here on trouble is recorded as a test failure while start() still returns true, so the
    // caller has to look at HasFailure() as SetUp does.
    EXPECT_FALSE(display_->name().isEmpty()) << "Xvfb gave no display number";
    EXPECT_TRUE(display_->startWindowManager());
    screen_ = std::make_unique<kivotest::XScreen>(display_->name());
    EXPECT_TRUE(screen_->connected());
    // The family's hands are on the keyboard: no tool tip comes up under a
    // resting pointer (a menu is told by its pop-up window).
    screen_->movePointer(screen_->whole().bottomRight());
    x_ = std::make_unique<kivotest::ScopedEnvironment>("DISPLAY");
    platform_ = std::make_unique<kivotest::ScopedEnvironment>("QT_QPA_PLATFORM");
    leaks_ = std::make_unique<kivotest::ScopedEnvironment>("LSAN_OPTIONS");
    sandbox_ = std::make_unique<kivotest::ScopedEnvironment>("QTWEBENGINE_DISABLE_SANDBOX");
    flags_ = std::make_unique<kivotest::ScopedEnvironment>("QTWEBENGINE_CHROMIUM_FLAGS");
    x_->set(display_->name());
    platform_->set(QStringLiteral("xcb"));
    sandbox_->set(QStringLiteral("1"));
    flags_->set(QStringLiteral("--disable-gpu --disable-gpu-compositing"));
    // The X server's GL driver leaves allocations at the program's end that
    // the leak checker cannot name; the windows' code is checked offscreen.
    const QString lsan = qEnvironmentVariable("LSAN_OPTIONS");
    // The setting is appended, not put in place of what was there: "verbosity=1" becomes
    // "verbosity=1:detect_leaks=0", and an empty value becomes "detect_leaks=0" without a leading
    // colon.
    leaks_->set(lsan + (lsan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    return true;
}

void ComposerDesk::SetUp() {
    QString why;
    if (!desk.start(&why)) GTEST_SKIP() << why.toStdString();
    // A display that came up badly has already failed the test, so nothing further is set up.
    // main_ then stays null, which TearDown allows for.
    if (HasFailure()) return;
    main_ = std::make_unique<kivotest::MainSide>();
    ASSERT_TRUE(main_->holdsSlot());
    put(QStringLiteral("acount.ini"), TwoAccountsFile());
}

void ComposerDesk::TearDown() {
    if (main_ && composer_.running()) {
        // Quit is sent from the main slot, so main_ must still hold it here and is let go last. A
        // composer that has not ended after 20 seconds is killed below.
        QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotMailS);
        composer_.waitForExit(20000);
    }
    composer_.kill();
    main_.reset();
}

void ComposerDesk::put(const QString& relative, const QByteArray& bytes) const {
    const QString path = ProgramFolder() + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // ASSERT leaves only this function, not the test that called it. The file is closed when
    // `file` goes out of scope, so its bytes are written out before the caller goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

bool ComposerDesk::startComposer() {
    // The count is taken before the start because a test may run the composer several times, and
    // "Active" lines of earlier runs are still counted. With one line from a first run, the second
    // start waits for a count of two.
    const int before = main_->count(SlotMailS, QStringLiteral("Active\t0002"));
    if (!composer_.start(QStringLiteral("QOR_MailS"))) return false;
    return EventWait::until([&] { return main_->count(SlotMailS, QStringLiteral("Active\t0002")) > before; },
                            kivotest::kRoadWaitMs);
}

bool ComposerDesk::waitComposerEnded() {
    if (!composer_.waitForExit(kivotest::kRoadWaitMs)) return false;
    // A timeout, a crash and a non-zero exit code all give false.
    return !composer_.crashed() && composer_.exitCode() == 0;
}

bool ComposerDesk::request(const CompanionRecord& record) {
    return QOR_Module::ChannelDataSet(SlotMain, QOR_Module::CompanionRecordMake(ChannelWord::Send, record), SlotMailS);
}

xcb_window_t Desktop::waitWindow(const QString& title, int timeoutMs) {
    xcb_window_t window = 0;
    // The result of the wait is not needed: on a timeout the last search has left `window` at 0.
    EventWait::until([&] { return (window = screen_->find(title)) != 0; }, timeoutMs);
    return window;
}

bool Desktop::waitCaret(xcb_window_t window, int timeoutMs) { return screen_->waitForCaret(window, timeoutMs); }

bool Desktop::waitTyped(xcb_window_t window, const QImage& before, int timeoutMs) {
    return screen_->waitForTyped(window, before, timeoutMs);
}

bool Desktop::focus(xcb_window_t window) { return window != 0 && screen_->activate(window, kivotest::kRoadWaitMs); }

xcb_window_t Desktop::waitOtherWindow(const QString& title, const QList<xcb_window_t>& known, int timeoutMs) {
    xcb_window_t window = 0;
    EventWait::until(
        [&] {
            // Callers list the windows they already know before the step that opens a new one, so
            // a second window with the same title can be told from the first.
            for (xcb_window_t w : screen_->findAll(title))
                if (!known.contains(w)) return (window = w) != 0;
            return false;
        },
        timeoutMs);
    return window;
}

QRect Desktop::EditorArea(const QImage& window) {
    if (window.isNull()) return {};
    // Column 6 is scanned upwards from the last row: first past whatever is not white, then to the
    // top of the white run. In an 800 by 600 shot with white rows 300 to 595 the result is x 6, y
    // 300, 788 wide and 296 high.
    const int x = 6;
    int bottom = window.height() - 1;
    while (bottom > 0 && !White(window.pixel(x, bottom))) --bottom;
    int top = bottom;
    while (top > 0 && White(window.pixel(x, top - 1))) --top;
    // A run of 40 rows or fewer is taken for a field or a stray strip, not for the editor. The
    // least height of 41 also keeps a click 20 rows above the bottom inside the area.
    if (bottom - top < 40) return {};
    return QRect(x, top, window.width() - 2 * x, bottom - top + 1);
}

bool Desktop::typeInEditor(xcb_window_t window, const QString& text) {
    const QRect place = screen_->place(window);
    const QRect area = EditorArea(screen_->pixels(place));
    if (area.isEmpty()) return false;
    screen_->click(place.topLeft() + QPoint(area.center().x(), area.bottom() - 20));
    if (!waitCaret(window)) return false;
    // The shot must come after the click and before the first key, since waitTyped() compares the
    // window against it.
    const QImage before = screen_->shownPart(window);
    // The text shows, then only the caret still changes: all of it is in.
    return type(text) && waitTyped(window, before) && waitCaret(window);
}

bool Desktop::answer(quint32 keysym) {
    const xcb_window_t box = screen_->find(QStringLiteral("確認"));
    const auto failed = [&](const char* why) {
        ADD_FAILURE() << why << "; the screen has: " << screen_->titles().join(" | ").toStdString();
        kivotest::KeepShot(screen_->pixels(screen_->whole()), QStringLiteral("composer-question.png"));
        return false;
    };
    // With no question on the screen `box` is 0, which focus() refuses, so that case is reported
    // here too, with the titles and a shot of the screen.
    if (!focus(box)) return failed("the question would not take the keys");
    if (!screen_->key(keysym)) return false;
    if (EventWait::until([&] { return !questionShown(); }, kivotest::kRoadWaitMs)) return true;
    return failed("the question stayed after its key");
}

bool Desktop::enter() { return screen_->key(XK_Return); }

bool Desktop::type(const QString& text) {
    // The characters a US keyboard gives with Shift, by their key.
    static const QHash<QChar, quint32> shifted = {
        {u'@', XK_2}, {u'_', XK_minus}, {u':', XK_semicolon}, {u'!', XK_1}, {u'?', XK_slash}, {u'&', XK_7},
        {u'(', XK_9}, {u')', XK_0},     {u'"', XK_apostrophe}, {u'<', XK_comma}, {u'>', XK_period}};
    // A capital goes as its small letter's key with Shift, and '@' as Shift and 2. Anything else
    // is sent by its own code without Shift, so a character that needs Shift has to be in the
    // table. The first key that fails ends the typing, with the earlier characters already sent.
    for (const QChar c : text) {
        bool ok = false;
        if (c == u' ') ok = screen_->key(XK_space);
        else if (c.isUpper() && c.unicode() < 128) ok = screen_->key(quint32(c.toLower().unicode()), {XK_Shift_L});
        else if (shifted.contains(c)) ok = screen_->key(shifted.value(c), {XK_Shift_L});
        else ok = screen_->key(quint32(c.unicode()));
        if (!ok) return false;
        EventWait::pumpFor(20);
    }
    return true;
}

xcb_window_t Desktop::openMenu(char menuLetter) { return screen_->openMenu(quint32(menuLetter), {XK_Alt_L}); }

bool Desktop::menuClosed(xcb_window_t menu) {
    return EventWait::until([&] { return !screen_->popups().contains(menu); }, kivotest::kRoadWaitMs);
}

bool Desktop::menuEntry(char menuLetter, int below) {
    const xcb_window_t opened = openMenu(menuLetter);
    if (!opened) return false;
    // `below` counts presses of Down from the first entry: 0 takes that entry, 2 the third.
    for (int i = 0; i < below; ++i)
        if (!screen_->menuKey(opened, XK_Down)) return false;
    return screen_->key(XK_Return) && menuClosed(opened);
}

bool Desktop::menu(char menuLetter, char entryLetter) {
    const xcb_window_t opened = openMenu(menuLetter);
    return opened && screen_->key(quint32(entryLetter)) && menuClosed(opened);
}

QString ComposerDesk::waitMailWritten(int box, int timeoutMs) {
    // The tab after the number keeps box 1 from matching a line of box 10.
    const QString head = QStringLiteral("SendMail\t%1\t").arg(box);
    QString path;
    EventWait::until(
        [&] {
            int seen = 0;
            // Lines are never removed, so those already handed out are skipped by count. With
            // written_[box] at 1, the first matching line makes `seen` 1 and is passed over, and
            // the second makes it 2 and gives the path.
            for (const QString& line : main_->lines[size_t(SlotMailS)])
                if (line.startsWith(head) && ++seen > written_[box]) {
                    path = line.mid(head.size());
                    break;
                }
            return !path.isEmpty() || questionShown();
        },
        timeoutMs);
    // Only a line that was found is counted. After a timeout or a question box the next call looks
    // for the same line again, so a test can answer the question and then call once more.
    if (!path.isEmpty()) ++written_[box];
    return path;
}

}  // namespace composertest
