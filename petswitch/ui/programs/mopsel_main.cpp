// Mopsel: the pet switcher. It holds slot 7 and wakes a family member's
// PostPet pet when the main program asks, or when the user does.
#include "companion/ui/companion_start.h"
#include "foundation/channel/channel_words.h"
#include "petswitch/ui/pexo_window.h"

int main(int argc, char** argv) {
    CompanionStart start(argc, argv, "Mopsel", SlotMopsel);
    if (!start.proceed()) return start.exitCode();
    CompanionLink& link = start.link();
    PexoWindow window([&link](const QString& line) { return link.sendToMain(line); },
                      [&link] { return link.endHeld(); });
    QObject::connect(&link, &CompanionLink::lineArrived, &window, &PexoWindow::lineArrived);
    // The slot first: the main program's lines and its end reach a start
    // that asks the family where PostPet is.
    if (!link.AnnounceActive()) return 0;
    window.form().setRegistered(true);
    if (!window.load()) return 0;
    // The main program's "Q" is obeyed only after its first request: the
    // display gone ends it as the family's close does. Once the display has
    // gone that close alone leaves the event loops running, so they are ended
    // here.
    start.setDisplayLossEnd([&window] {
        window.close();
        QCoreApplication::exit(0);
    });
    window.show();
    const int rc = start.run();
    // "Quit" went at the close unless the main program ordered the end.
    link.release();
    return rc;
}
