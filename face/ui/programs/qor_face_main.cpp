// QOR_Face: the emoticon picker. It holds slot 6, lists the faces of its
// face file, and pastes the chosen one into the window under its target;
// it runs until the family closes it or the main program's "Q".
#include "companion/ui/companion_start.h"
#include "face/ui/face_window.h"
#include "foundation/channel/channel_words.h"
#include "foundation/files/program_folder.h"

int main(int argc, char** argv) {
    CompanionStart start(argc, argv, "QOR_Face", SlotFace);
    if (!start.proceed()) return start.exitCode();
    FaceWindow window(start.link(), ProgramFolder());
    start.endOn(&window, &FaceWindow::unloaded);
    window.load();
    if (!start.link().AnnounceActive()) {
        window.close();
        return 0;
    }
    window.showRegistered();
    return start.run();
}
