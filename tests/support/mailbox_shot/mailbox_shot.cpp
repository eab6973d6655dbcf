// Shows the mailbox window on a real display with three Japanese mails in
// 受信, the first shown (ISO-2022-JP), and writes into the folder given as the
// argument: the screen (window.png), the tree's "受信済" caption as the
// screen shows it (caption.png), and the same text drawn black on white with
// the tree's font (drawn.png) and with a font that has no Japanese and no
// fallback (tofu.png), and the screen with the list menu open over the list
// (menu.png), and with the File menu open under the menu bar (filemenu.png).
// The pictures are what the X server shows (xwd). Started by a test under
// Xvfb in a program folder of the test's own.
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "mailbox/ui/tree/folder_tree_view.h"
#include "foundation/ui/picture_reader.h"
#include "mailbox/ui/frame/tree_form_window.h"
#include "maillib/mail_library_hooks.h"
#include "platform/event_wait.h"
#include "platform/program_start.h"
#include "store/ports.h"
#include "tests/support/mailbox_shot/mailbox_on_screen.h"
#include "tests/support/x_screen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QKeyEvent>
#include <QMouseEvent>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Each step's wait for the screen: generous, as a loaded machine draws late.
constexpr int kStepMs = 120000;

// 家族のお知らせ / 明日は晴れです。駅で会いましょう。
const QByteArray kShotMail =
    "From: mother@example.org\r\nTo: taro@example.jp\r\nSubject: =?ISO-2022-JP?B?GyRCMkhCMiROJCpDTiRpJDsbKEI=?=\r\n"
    "Date: Mon, 14 Dec 2026 09:00:00 +0900\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n\r\n"
    "\x1b$BL@F|$O@2$l$G$9!#1X$G2q$$$^$7$g$&!#\x1b(B\r\n";

QImage Drawn(const QString& text, QFont font) {
    const QFontMetrics fm(font);
    QImage image(fm.horizontalAdvance(text), fm.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(0, fm.ascent(), text);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2 || !ProgramStart::Prepare()) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    AllDEF::InstallPictureFiles();
    InstallMailLibraryHooks();

    kivotest::MailBoxTables boxes = kivotest::RegisterEmptyBoxes();
    const char16_t* titles[] = {u"家族のお知らせ", u"お弁当の注文", u"週末の予定について"};
    int n = 0;
    for (const char16_t* title : titles) {
        Table& receive = *boxes[0];
        const QString msid = QStringLiteral("SHOT%1").arg(++n);
        const int row = receive.addRow(QString::fromUtf16(title));
        receive.setCell(row, MailRow::kDate, QStringLiteral("2026/12/14 09:0%1:00").arg(n));
        receive.setCell(row, MailRow::kFrom, QStringLiteral("mother@example.org"));
        receive.setCell(row, MailRow::kMessageId, msid);
        receive.setCell(row, MailRow::kLastAccess, QStringLiteral("未開封"));
        QFile file(MailBoxPath(0) + msid);
        if (!file.open(QIODevice::WriteOnly) || file.write(kShotMail) != kShotMail.size()) return 3;
    }

    TreeFormWindow window;
    kivotest::ShowMailbox(window);
    // What the X server shows of the whole screen; each step waits until
    // the server shows what it is about and holds it still (a slow machine
    // draws late, and in more than one go).
    const auto screenShot = [] { return kivotest::XServerShot(qEnvironmentVariable("DISPLAY")); };
    const auto failed = [](int code, const char* step) {
        std::fprintf(stderr, "mailbox_shot: %s\n", step);
        return code;
    };
    // The screen once the area passes the check in two shots alike a moment
    // apart; a null image when that did not come within the time.
    const auto settled = [&](const QRect& area, const std::function<bool(const QImage&)>& drawn) {
        QImage last, now;
        const bool done = EventWait::until(
            [&] {
                EventWait::pumpFor(100);
                now = screenShot();
                const bool still = !last.isNull() && now.copy(area) == last.copy(area);
                last = now;
                return still && drawn(now.copy(area));
            },
            kStepMs);
        return done ? now : QImage();
    };
    // The area drawn anew: it differs from the shot before.
    const auto changed = [&](const QRect& area, const QImage& before) {
        return settled(area, [&](const QImage& now) { return now != before.copy(area); });
    };

    // The window itself drawn, not only the frame the window manager puts
    // around it (whose title bar alone has many colours), and in front: the
    // window manager's late activation would close a menu open meanwhile.
    const QRect inside = window.geometry();
    const QImage windowShot =
        settled(inside, [&](const QImage& now) { return kivotest::ShotColours(now) >= 16 && window.isActiveWindow(); });
    if (windowShot.isNull()) return failed(4, "the window is not drawn");
    if (!windowShot.save(out + QStringLiteral("window.png"))) return failed(4, "window.png not written");

    // The list menu popped up over the list as a right click opens it.
    const QPoint inList = window.listView()->viewport()->mapToGlobal(QPoint(60, 30));
    QMenu* menu = window.listMenuPopup(inList);
    if (!menu) return failed(7, "no list menu");
    const QRect listMenu = menu->geometry();
    const QImage menuShot = changed(listMenu, windowShot);
    if (menuShot.isNull()) return failed(7, "the list menu is not drawn");
    if (!menuShot.save(out + QStringLiteral("menu.png"))) return failed(7, "menu.png not written");
    std::printf("menu %d,%d %dx%d\n", listMenu.x(), listMenu.y(), listMenu.width(), listMenu.height());
    menu->hide();
    if (changed(listMenu, menuShot).isNull()) return failed(7, "the list menu stays on the screen");

    // The File menu as a click on the menu bar opens it.
    QMenuBar* bar = window.menuBar();
    bar->setActiveAction(window.fileMenu()->menuAction());
    if (!EventWait::until([&] { return window.fileMenu()->isVisible(); }, kStepMs))
        return failed(8, "the File menu does not open");
    const QRect fileMenu = window.fileMenu()->geometry();
    const QImage fileMenuShot = changed(fileMenu, windowShot);
    if (fileMenuShot.isNull()) return failed(8, "the File menu is not drawn");
    if (!fileMenuShot.save(out + QStringLiteral("filemenu.png"))) return failed(8, "filemenu.png not written");
    std::printf("filemenu %d,%d %dx%d\n", fileMenu.x(), fileMenu.y(), fileMenu.width(), fileMenu.height());
    window.fileMenu()->hide();
    if (changed(fileMenu, fileMenuShot).isNull()) return failed(8, "the File menu stays on the screen");

    // A mail row dragged over 受信済, as the mouse drags it: the target is
    // drawn in the selection's colours.
    NodeTreeView* tree = window.treeView();
    const QModelIndex item = tree->nodeModel()->indexOfNode(window.boxNode(MailBoxes::kReceived));
    const QRect rect = tree->visualRect(item);
    {
        QWidget* list = window.listView()->viewport();
        const QPoint row = window.listView()->visualRect(window.listView()->model()->index(0, 0)).center();
        const QPoint rowAt = list->mapToGlobal(row);
        const QPoint over = tree->viewport()->mapToGlobal(rect.center());
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(row), QPointF(rowAt), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(list, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(list->mapFromGlobal(over)), QPointF(over), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &move);
        const QRect target(tree->viewport()->mapToGlobal(rect.topLeft()), rect.size());
        const QImage dropShot = changed(target, windowShot);
        if (dropShot.isNull()) return failed(9, "the drop target is not highlighted");
        if (!dropShot.save(out + QStringLiteral("drop.png"))) return failed(9, "drop.png not written");
        std::printf("drop %d,%d %dx%d\n", target.x(), target.y(), target.width(), target.height());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &esc);
        if (changed(target, dropShot).isNull()) return failed(9, "the drop target stays highlighted");
    }
    const QPoint at = tree->viewport()->mapToGlobal(QPoint(0, rect.top()));
    if (!screenShot().copy(at.x(), at.y() - 2, tree->viewport()->width(), rect.height() + 4).save(out + QStringLiteral("caption.png")))
        return 5;
    const QString caption = tree->nodeModel()->data(item).toString();
    QFont missing(QStringLiteral("DejaVu Sans"));
    missing.setPointSizeF(tree->font().pointSizeF());
    missing.setStyleStrategy(QFont::NoFontMerging);
    if (!Drawn(caption, tree->font()).save(out + QStringLiteral("drawn.png")) ||
        !Drawn(caption, missing).save(out + QStringLiteral("tofu.png")))
        return 6;
    window.form().Unload();
    std::printf("caption %s\n", caption.toUtf8().constData());
    return 0;
}
