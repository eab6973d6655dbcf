// The real KivoMail on a desktop of the test's own (Xvfb with openbox), its
// mailbox window shown from the start over a data folder laid out as the
// station keeps it, and the family's hands on it: the pointer, the keys and
// what the screen shows of the window.
#pragma once

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_texts.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/proxy/kivomail_station.h"
#include "tests/support/mailbox_caption.h"
#include "tests/support/programs_on_display.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/x_screen.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <X11/keysym.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace kivotest {

// A mail of 受信: its MSID (the file's name), the title the list shows, its
// date and the mail itself.
struct DeskMail {
    QString msid;
    QString title;
    QString date;
    QByteArray bytes;
};

// A companion's channel slot held by the test (the composer's, the
// viewer's): what KivoMail asks of that program comes here and is answered
// as the program answers it.
class CompanionSlot {
public:
    explicit CompanionSlot(int slot) : slot_(slot) {
        held_ = QOR_Module::ChannelCreate() && QOR_Module::ChannelUseSet(slot_, &window_);
        QObject::connect(&window_, &KivoMapWindow::keyDown, [this](int key) {
            int sender = 0;
            const QString line = QOR_Module::ChannelDataGet(key, sender, 1);
            if (line.isEmpty()) return;
            lines_ << line;
            QOR_Module::ChannelDataSet(slot_, ChannelWord::Ack, SlotMain);
        });
    }
    ~CompanionSlot() {
        if (held_) QOR_Module::ChannelClose(slot_);
    }
    CompanionSlot(const CompanionSlot&) = delete;
    CompanionSlot& operator=(const CompanionSlot&) = delete;

    bool held() const { return held_; }
    // The lines asking for a command ("Send", "Mail"), in the order they came.
    QStringList asked(const QString& command) const {
        QStringList found;
        for (const QString& line : lines_)
            if (line.startsWith(command + QLatin1Char('\t'))) found << line;
        return found;
    }
    // The fields of the n-th line asking for the command once it came;
    // none when it did not come.
    QStringList request(const QString& command, int n) {
        EventWait::until([&] { return asked(command).size() > n; }, kRoadWaitMs);
        const QString line = asked(command).value(n);
        return line.isEmpty() ? QStringList() : line.split(u'\t');
    }

private:
    int slot_;
    KivoMapWindow window_;
    QStringList lines_;
    bool held_ = false;
};

class MailboxDesk : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
        if (!XvfbDisplay::WindowManagerInstalled()) GTEST_SKIP() << "openbox is not installed";
        namespace S = ProxySettings;
        folder.put(QStringLiteral("acount.ini"),
                   AccountRowLine({"taro", "127.0.0.1", "127.0.0.1", "example.jp", "pw", "25", "110", "N", "0000",
                                   "0001", "", "", "2", "0", "taro", "15", "", ""}));
        for (const auto& [key, value] :
             {std::pair{S::kCheckAccounts, QStringLiteral("0001")},
              {S::kSmtpPort, QString::number(FreeLoopbackPort())}, {S::kPop3Port, QString::number(FreeLoopbackPort())},
              {S::kProgramState, QStringLiteral("0")}, {S::kMailboxShown, QStringLiteral("1")}})
            SettingsStore::SaveSetting(S::kApp, S::kSection, key, value);
        path.set(emptyBin.path());
    }

    // 受信 holds the mails, unread.
    void ReceiveBox(const QList<DeskMail>& mails) { BoxMails(MailBoxes::kReceive, mails); }
    // A mail box (受信, メモ帳) holds the mails, unread.
    void BoxMails(int box, const QList<DeskMail>& mails) {
        const QString boxFolder = QString::fromUtf16(TableTexts::kMailBoxFolders[box]);
        Table rows;
        AllDEF::SetTableColumns(TableKinds::kMail, rows);
        for (const DeskMail& m : mails) {
            folder.put(boxFolder + m.msid, m.bytes);
            const int r = rows.addRow(m.title);
            rows.setCell(r, MailRow::kDate, m.date);
            rows.setCell(r, MailRow::kFrom, QStringLiteral("mother@example.org"));
            rows.setCell(r, MailRow::kTo, QStringLiteral("taro@example.jp"));
            rows.setCell(r, MailRow::kSize, QString::number(m.bytes.size()));
            rows.setCell(r, MailRow::kMessageId, m.msid);
            rows.setCell(r, MailRow::kLastAccess, QStringLiteral("未開封"));
            rows.setCell(r, MailRow::kMasterAcountId, QStringLiteral("0001"));
        }
        ASSERT_TRUE(LVBaseModule::SaveTableFile(
            rows, folder.file(boxFolder + QString::fromUtf16(TableTexts::kTableFileNames[box])), 1, 0));
    }

    // KivoMail started on the display, its mailbox window drawn and in
    // front, 受信 shown; false with a failure when it did not come.
    bool StartOnTheDesk() {
        display.emplace();
        if (!display->up()) {
            ADD_FAILURE() << "no display with a window manager";
            return false;
        }
        screen = std::make_unique<XScreen>(display->name());
        station.keepStandardError();
        if (!station.start(QStringLiteral("KivoMail"))) {
            ADD_FAILURE() << "KivoMail did not start";
            return false;
        }
        if (!EventWait::until([&] { return (mailbox = screen->find(kMailboxTitle)) != 0; }, kRoadWaitMs)) {
            ADD_FAILURE() << "no mailbox window; the screen has: " << screen->titles().join(" | ").toStdString()
                          << station.standardError().toStdString();
            return false;
        }
        window = screen->shownPlace(mailbox);
        if (window.isEmpty() || !screen->activate(mailbox) ||
            !EventWait::until([&] { return ShownNode() == QStringLiteral("受信"); }, kRoadWaitMs)) {
            ADD_FAILURE() << "the mailbox window does not show 受信: " << MailboxCaption(*screen).toStdString();
            return false;
        }
        // The window is drawn: its menu and tool bars show their pictures
        // (the start's picture may still stand in the middle of the screen).
        const QRect bars(window.topLeft(), QSize(window.width(), window.height() * 8 / 100));
        if (!EventWait::until([&] { return ShotColours(screen->pixels(bars)) > 2; }, kRoadWaitMs)) {
            ADD_FAILURE() << "the mailbox window's bars are not drawn";
            return false;
        }
        return true;
    }
    void TearDown() override {
        EndStationAndEngine(station);
        screen.reset();
        display.reset();
    }

    // The node the mailbox window's caption names.
    QString ShownNode() { return CaptionNode(MailboxCaption(*screen)); }
    // The tree walked with one arrow key until the caption names the node.
    bool TreeStepTo(quint32 keysym, const QString& node) {
        for (int step = 0; step < 30; ++step) {
            if (ShownNode() == node) return true;
            const QString before = MailboxCaption(*screen);
            if (!screen->key(keysym) || !EventWait::until([&] { return MailboxCaption(*screen) != before; }, kRoadWaitMs))
                return false;
        }
        return false;
    }
    // Points well inside the tree and the list (their parts the rows leave
    // free): the pane takes the focus from the pointer.
    void PointAtTree() { screen->movePointer(window.topLeft() + QPoint(window.width() / 8, window.height() * 3 / 5)); }
    void PointAtList() { screen->movePointer(window.topLeft() + QPoint(window.width() * 2 / 3, window.height() / 3)); }
    // An entry of ﾘｽﾄ操作(&D) by its letter.
    bool ListMenuEntry(quint32 letter) {
        const xcb_window_t menu = screen->openMenu(mailbox, XK_d, {XK_Alt_L});
        return menu != 0 && screen->menuKey(menu, letter);
    }

    // The rows of the main list the screen shows highlighted, as the middle
    // of each band of the selection's colour across the list's first
    // columns (the upper part of the window right of the tree; the text on
    // a band leaves gaps of a few lines); none when no row is.
    QList<int> HighlightedRows() {
        constexpr int kTextGap = 6;
        const QImage shot = screen->pixels(window);
        QList<std::pair<int, int>> bands;
        for (int y = window.height() / 8; y <= window.height() * 9 / 20; ++y) {
            int marked = 0;
            for (int step = 17; step <= 29; step += 2)
                if (Selection(shot.pixelColor(window.width() * step / 50, y))) ++marked;
            if (marked < 4) continue;
            if (!bands.isEmpty() && y - bands.last().second <= kTextGap) bands.last().second = y;
            else bands.append({y, y});
        }
        QList<int> middles;
        for (const auto& [top, bottom] : bands) middles << window.top() + (top + bottom) / 2;
        return middles;
    }
    // The one row the screen shows highlighted (where), -1 when not one.
    int HighlightedRow() {
        const QList<int> rows = HighlightedRows();
        return rows.size() == 1 ? rows.first() : -1;
    }
    // Waits until the screen shows the one row at that height highlighted
    // (-1: none; a band's middle moves a few lines with the text on it, or
    // by up to `slack` where the list stands between the rows' places).
    bool Highlighted(int y, int slack = 6) {
        const auto shows = [&] {
            const int row = HighlightedRow();
            return y < 0 ? HighlightedRows().isEmpty() : row > 0 && std::abs(row - y) <= slack;
        };
        if (EventWait::until(shows, kRoadWaitMs)) return true;
        QStringList shown;
        for (int row : HighlightedRows()) shown << QString::number(row);
        ADD_FAILURE() << "highlighted at " << y << " expected, shown at: " << shown.join(", ").toStdString();
        KeepShot(screen->pixels(screen->whole()), QStringLiteral("mailbox-desk.png"));
        return false;
    }
    // The middle of the one band of the selection's colour in the part of
    // the window (a highlighted row, wherever its columns end; on each line
    // of the band at least `least` pixels of it, so that a picture beside a
    // row's text is no band); null when there is none or more than one.
    QPoint HighlightIn(const QRect& part, int least = 16) {
        constexpr int kTextGap = 6, kStep = 4;
        const QImage shot = screen->pixels(part.translated(window.topLeft()));
        QList<QRect> bands;
        for (int y = 0; y < shot.height(); ++y) {
            int left = -1, right = -1, marked = 0;
            for (int x = 0; x < shot.width(); x += kStep)
                if (Selection(shot.pixelColor(x, y))) {
                    if (left < 0) left = x;
                    right = x;
                    ++marked;
                }
            if (marked * kStep < least) continue;
            if (!bands.isEmpty() && y - bands.last().bottom() <= kTextGap)
                bands.last() = bands.last().united(QRect(left, y, right - left + 1, 1));
            else bands << QRect(left, y, right - left + 1, 1);
        }
        if (bands.size() != 1) return {};
        return window.topLeft() + part.topLeft() + bands[0].center();
    }
    // The selection's colour (the style's blue, with or without the focus).
    static bool Selection(const QColor& c) { return c.blue() > 150 && c.blue() - c.red() > 80; }
    // A left click on the main list's row at that height (in the 日付
    // column; the title row stands above the first).
    // A click where the one before came is given once a double click's time
    // has passed: two single clicks, never a double click by chance.
    void ClickRowAt(int y) {
        constexpr int kDoubleClickMs = 400;
        const QPoint at(window.left() + window.width() * 11 / 20, y);
        if (at == lastClick_ && sinceClick_.isValid() && sinceClick_.elapsed() <= 2 * kDoubleClickMs)
            EventWait::pumpFor(2 * kDoubleClickMs + 1 - int(sinceClick_.elapsed()));
        screen->click(at);
        lastClick_ = at;
        sinceClick_.start();
    }
    QPoint lastClick_;
    QElapsedTimer sinceClick_;

    // The mail's file lies in the box folder ("受信", "削除", "受信済").
    bool FileIn(const QString& box, const QString& msid) const {
        return QFile::exists(folder.file(box + QLatin1Char('/') + msid));
    }

    TempProgramFolder folder;
    QTemporaryDir emptyBin;
    ScopedEnvironment path{"PATH"};
    StationProcess station;
    std::optional<ProgramsOnDisplay> display;
    std::unique_ptr<XScreen> screen;
    xcb_window_t mailbox = 0;
    QRect window;
};

}  // namespace kivotest
