#include "companion/companion_link.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "platform/event_wait.h"
#include "tests/maillib/companions/main_side.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace {

// The main program's end order arrives while a dialog runs its own loop
// inside a handler of the program's main loop: the dialog is asked to close,
// and the order (with every line after it) reaches the program only back in
// its main loop; other lines are handed over at once as always.
TEST(CompanionLinkEnd, AnEndOrderedInsideADialogWaitsForTheMainLoop) {
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    CompanionLink link(SlotMailH);
    ASSERT_TRUE(link.AnnounceActive());
    QStringList arrived;
    QObject::connect(&link, &CompanionLink::lineArrived, [&](const QString& line) {
        arrived << line + QStringLiteral(" @") + QString::number(QThread::currentThread()->loopLevel());
    });

    QEventLoop programLoop;
    QEventLoop dialog;
    int closed = 0;
    CompanionLink::SetDialogCloser([&] {
        ++closed;
        dialog.quit();
    });
    QStringList whenTheDialogReturned;
    QTimer::singleShot(0, [&] {
        for (const char* line : {"Mail\tbefore", "Q", "Mail\tafter"})
            QOR_Module::ChannelDataSet(SlotMain, QString::fromLatin1(line), SlotMailH);
        dialog.exec();
        whenTheDialogReturned = arrived;
        EventWait::until([&] { return arrived.size() >= 3; }, 5000);
        programLoop.quit();
    });
    QTimer::singleShot(20000, [&] {
        dialog.quit();
        programLoop.quit();
    });
    programLoop.exec();
    CompanionLink::SetDialogCloser({});

    EXPECT_EQ(whenTheDialogReturned, QStringList({"Mail\tbefore @2"}));
    EXPECT_EQ(arrived, QStringList({"Mail\tbefore @2", "Q @1", "Mail\tafter @1"}));
    EXPECT_GE(closed, 1);
}

}  // namespace
