// Mopsel: the pet switcher. It holds slot 7 and wakes a family member's
// PostPet pet when the main program asks, or when the user does.
#include "composer/companion/companion_link.h"
#include "composer/companion/companion_texts.h"
#include "foundation/channel/channel_words.h"
#include "foundation/ui/no_display.h"
#include "petswitch/ui/pexo_window.h"
#include "platform/program_start.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    NoDisplay::ChoosePlatform("Mopsel");
    QApplication app(argc, argv);
    if (!ProgramStart::Prepare()) return ProgramStart::kDataFolderRefused;
    const bool silent = NoDisplay::Apply();
    if (CompanionLink::SecondStart(SlotMopsel)) return 0;
    CompanionLink link(SlotMopsel);
    if (!silent) {
        link.setRefusalNotice([](const QString& text) {
            QMessageBox::information(nullptr, CompanionTexts::kNoticeTitle, text);
        });
    }
    PexoWindow window([&link](const QString& line) { return link.sendToMain(line); });
    QObject::connect(&link, &CompanionLink::lineArrived, &window, &PexoWindow::lineArrived);
    if (!window.load()) return 0;
    if (!link.announceActive()) {
        window.close();
        return 0;
    }
    window.form().setRegistered(true);
    window.show();
    const int rc = QApplication::exec();
    // "Quit" went at the close unless the main program ordered the end.
    link.release();
    return rc;
}
