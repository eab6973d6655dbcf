// Wandrel: the desktop pet. It holds slot 8, shows the pet the main program
// names walking on the desktop, and ends with a farewell when told.
#include "composer/companion/companion_link.h"
#include "composer/companion/companion_texts.h"
#include "foundation/channel/channel_words.h"
#include "foundation/ui/no_display.h"
#include "pet/ui/pet_windows.h"
#include "platform/end_signals.h"
#include "platform/program_start.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    NoDisplay::ChoosePlatform("Wandrel");
    QApplication app(argc, argv);
    if (!ProgramStart::Prepare()) return ProgramStart::kDataFolderRefused;
    const bool silent = NoDisplay::Apply();
    if (CompanionLink::SecondStart(SlotWandrel)) return 0;
    CompanionLink link(SlotWandrel);
    if (!silent) {
        link.setRefusalNotice([](const QString& text) {
            QMessageBox::information(nullptr, CompanionTexts::kNoticeTitle, text);
        });
    }
    QApplication::setQuitOnLastWindowClosed(false);
    PetWindows pet(link);
    QObject::connect(&pet, &PetWindows::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // The system's end of the program: SIGTERM or SIGINT, the session's quit,
    // or the event loop told to stop by anything else.
    EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::arrived, &pet, &PetWindows::systemEnd);
    app.installEventFilter(&pet);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &pet, &PetWindows::systemEnd);
    if (!pet.start()) return 0;
    return QApplication::exec();
}
