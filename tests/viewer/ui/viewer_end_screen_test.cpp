// The main program's "Q" reaches the real viewer while one of its dialogs is
// open on the screen: the dialog goes, the viewer ends by itself with status
// 0 and says nothing more to the main program.
#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/companion_screen.h"
#include "tests/support/station_process.h"
#include "tests/viewer/fixtures/viewer_mails.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <X11/keysym.h>

#include <vector>

namespace {

struct DialogCase {
    const char* name;
    bool missingMail;               // the record names a mail that is gone: its notice is up
    quint32 menu;                   // Alt and this key open the menu in the mail window
    std::vector<quint32> menuKeys;  // then these, typed into the menu, open the dialog
    QString title;                  // the dialog's, in Japanese
};

TEST(ViewerOnADisplay, QWhileADialogIsOpenEndsTheViewerCleanly) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    const DialogCase cases[] = {
        {"the font dialog", false, XK_s, {XK_Return}, QStringLiteral("フォントの選択")},
        {"the save dialog", false, XK_f, {XK_w, XK_w, XK_Return}, QStringLiteral("名前を付けて保存")},
        {"a notice", true, 0, {}, QStringLiteral("確認")},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        kivotest::CompanionScreen display;
        ASSERT_TRUE(display.ready());
        kivotest::MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        viewertest::MailParts parts;
        parts.attachments = {{"shiori.txt", "ensoku"}};
        const QString path = c.missingMail ? ProgramFolder() + QStringLiteral("受信/gone")
                                           : viewertest::StoreMail(QStringLiteral("f00d"), parts);
        ASSERT_FALSE(path.isEmpty());

        kivotest::StationProcess viewer;
        ASSERT_TRUE(kivotest::CompanionScreen::Start(main, viewer, QStringLiteral("QOR_MailH"), SlotMailH));
        ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, viewertest::MailLine(path), SlotMailH));
        kivotest::XScreen& screen = display.screen();
        if (!c.missingMail) {
            const xcb_window_t window = display.waitFor(parts.subject);
            ASSERT_NE(window, 0u) << "no mail window; the screen has: " << display.titles();
            const xcb_window_t menu = screen.openMenu(window, c.menu, {XK_Alt_L});
            ASSERT_NE(menu, 0u) << "the menu did not open";
            for (const quint32 key : c.menuKeys) ASSERT_TRUE(screen.menuKey(menu, key)) << "the menu took no key";
        }
        const xcb_window_t dialog = display.waitFor(c.title);
        ASSERT_NE(dialog, 0u) << "no dialog; the screen has: " << display.titles();
        ASSERT_FALSE(screen.shownPlace(dialog).isEmpty()) << "the dialog is not drawn";
        display.shot(0, QStringLiteral("viewer-q-with-%1.png").arg(QString::fromLatin1(c.name).replace(u' ', u'-')));
        kivotest::CompanionScreen::EndsCleanlyOnQ(main, viewer, SlotMailH, display.titles());
    }
}

}  // namespace
