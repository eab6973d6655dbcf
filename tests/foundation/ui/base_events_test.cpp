/*
 * Checks the running of pending events, the key query and the clipboard setter. The key query
 * reads from a source that can be replaced, so the test supplies key states without a keyboard and
 * resets the source at its end.
 */
#include "foundation/ui/base_events.h"

#include "foundation/truth.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace BaseModule;

TEST(BaseEvents, DoEventsCountRunsPendingEvents) {
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    DoEventsCount(0);
    EXPECT_FALSE(ran);
    DoEventsCount(2);
    EXPECT_TRUE(ran);
}

TEST(BaseEvents, KeyPressChkNeedsDownAndPressedSinceLastQuery) {
    EXPECT_EQ(KeyPressChk(27), kFalse) << "the default source knows only the modifier keys";
    // Bit 0x8000 says the key is down, bit 0x0001 that it was pressed since the last query, and
    // both are needed. -32767 is 0x8001 as a signed 16-bit number.
    for (int state : {0x8001, 0x8000, 0x0001, 0x0000, -32767}) {
        KeyStateSourceSet([state](int key) { return key == 27 ? state : 0; });
        EXPECT_EQ(KeyPressChk(27), Truth(state == 0x8001 || state == -32767)) << state;
        EXPECT_EQ(KeyPressChk(13), kFalse);
    }
    KeyStateSourceSet(nullptr);
}

TEST(BaseEvents, ClipboardTakesTextFormatsOnly) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    ClipboardTextSet(QStringLiteral("受信メール"), 1);
    EXPECT_EQ(clipboard->text(), QStringLiteral("受信メール"));
    ClipboardTextSet(QStringLiteral("unicode"), 13);
    EXPECT_EQ(clipboard->text(), QStringLiteral("unicode"));
    // Not a text format, so the text set before must still be there.
    ClipboardTextSet(QStringLiteral("bitmap?"), 2);
    EXPECT_EQ(clipboard->text(), QStringLiteral("unicode"));
}
