// QOR_Face: the emoticon picker. It holds slot 6, lists the faces of its
// face file, and pastes the chosen one into the window under its target;
// it runs until the family closes it or the main program's "Q".
#include "composer/companion/companion_link.h"
#include "composer/companion/companion_texts.h"
#include "face/ui/face_window.h"
#include "foundation/channel/channel_words.h"
#include "foundation/files/program_folder.h"
#include "foundation/ui/no_display.h"
#include "platform/program_start.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    NoDisplay::ChoosePlatform("QOR_Face");
    QApplication app(argc, argv);
    if (!ProgramStart::Prepare()) return ProgramStart::kDataFolderRefused;
    const bool silent = NoDisplay::Apply();
    if (CompanionLink::SecondStart(SlotFace)) return 0;

    CompanionLink link(SlotFace);
    if (!silent) {
        link.setRefusalNotice([](const QString& text) {
            QMessageBox::information(nullptr, CompanionTexts::kNoticeTitle, text);
        });
    }
    FaceWindow window(link, ProgramFolder());
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&window, &FaceWindow::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.load();
    if (!link.announceActive()) {
        window.close();
        return 0;
    }
    window.showRegistered();
    return QApplication::exec();
}
