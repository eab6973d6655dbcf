// Wandrel: the desktop pet. It holds slot 8, shows the pet the main program
// names walking on the desktop, and ends with a farewell when told.
#include "companion/ui/companion_start.h"
#include "foundation/channel/channel_words.h"
#include "pet/ui/pet_windows.h"
#include "platform/end_signals.h"

int main(int argc, char** argv) {
    CompanionStart start(argc, argv, "Wandrel", SlotWandrel);
    if (!start.proceed()) return start.exitCode();
    PetWindows pet(start.link());
    start.endOn(&pet, &PetWindows::finished);
    // The session's end of the program: SIGTERM or SIGINT, the session's quit,
    // its display gone, or the event loop told to stop by anything else.
    EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::arrived, &pet, &PetWindows::systemEnd);
    start.app().installEventFilter(&pet);
    QObject::connect(&start.app(), &QCoreApplication::aboutToQuit, &pet, &PetWindows::systemEnd);
    start.setDisplayLossEnd([&pet] { pet.systemEnd(); });
    if (!pet.start()) return 0;
    return start.run();
}
