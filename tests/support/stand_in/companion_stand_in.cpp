// Takes the slot of the companion whose name it was copied to (QOR_MailH,
// QOR_Speak ...) and answers the main program as a companion does: "Active"
// with its slot in four digits, "Ack" after every whole line, and the end on
// "Quit". It also hands every whole line back to slot 0 as "Got" TAB line, so
// a test sees exactly what arrived. It ends by itself after a minute.
//
// Environment: KIVO_STANDIN_START_DELAY_MS, the wait before it takes its slot
// (a program still starting on a busy machine); KIVO_STANDIN_ACTIVE_DELAY_MS,
// the wait before "Active" (-1: never announce); KIVO_STANDIN_NO_ACK=1, never
// answer "Ack".
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "platform/kivo_map.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kLifetimeMs = 60000;

int slotOfName(const QString& name) {
    static const char* const names[] = {"", "QOR_MailH", "QOR_MailS", "KivoSock", "QOR_Speak",
                                        "QOR_POPUP", "QOR_Face", "Mopsel", "Wandrel"};
    for (int slot = 1; slot < kChannelSlotCount; ++slot)
        if (name == QLatin1String(names[slot])) return slot;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int slot = slotOfName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (slot < 0) {
        std::fprintf(stderr, "stand-in: no companion of this name\n");
        return 2;
    }
    if (const int starting = qEnvironmentVariableIntValue("KIVO_STANDIN_START_DELAY_MS"); starting > 0)
        QThread::msleep(static_cast<unsigned long>(starting));
    KivoMapWindow window;
    if (!QOR_Module::ChannelCreate() || !QOR_Module::ChannelUseSet(slot, &window)) return 1;

    const QString own = QStringLiteral("%1").arg(slot, 4, 10, QLatin1Char('0'));
    const bool ack = qEnvironmentVariable("KIVO_STANDIN_NO_ACK") != QLatin1String("1");
    QObject::connect(&window, &KivoMapWindow::keyDown, [&](int keyCode) {
        int sender = 0;
        const QString line = QOR_Module::ChannelDataGet(keyCode, sender, 1);
        if (line.isEmpty()) return;
        if (line == ChannelWord::Quit) {
            QCoreApplication::quit();
            return;
        }
        QOR_Module::ChannelDataSet(slot, QStringLiteral("Got\t") + line, SlotMain);
        if (ack) QOR_Module::ChannelDataSet(slot, ChannelWord::Ack, SlotMain);
    });

    bool delayOk = false;
    const int delay = qEnvironmentVariableIntValue("KIVO_STANDIN_ACTIVE_DELAY_MS", &delayOk);
    if (!delayOk || delay >= 0) {
        QTimer::singleShot(delayOk ? delay : 0, [&] {
            QOR_Module::ChannelDataSet(slot, ChannelWord::Active + QLatin1Char('\t') + own, SlotMain);
        });
    }
    QTimer::singleShot(kLifetimeMs, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    QOR_Module::ChannelClose(slot);
    return rc;
}
