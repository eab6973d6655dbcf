// KivoVersion: the versions of the station's programs, compared with the
// version list the settings name. One window; closing it ends the program.
#include "foundation/files/program_folder.h"
#include "foundation/ui/qt_texts.h"
#include "foundation/ui/windows_in_front.h"
#include "platform/program_start.h"
#include "version/ui/ver_info_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The standard dialogs and buttons speak the family's language.
    QtTexts::Install(app);
    // Asked for by the family: in front of the pop-up.
    WindowsInFront::Install();
    if (!ProgramStart::Prepare()) return ProgramStart::kDataFolderRefused;
    VerInfoWindow window(BinaryFolder());
    window.load();
    window.show();
    return QApplication::exec();
}
