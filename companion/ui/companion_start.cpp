#include "companion/ui/companion_start.h"

#include "companion/companion_texts.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/ui/display_loss.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/no_display.h"
#include "foundation/ui/picture_reader.h"
#include "foundation/ui/qt_texts.h"
#include "foundation/ui/windows_in_front.h"
#include "platform/program_start.h"

#include <QDialog>
#include <QMessageBox>

namespace {

// The main program ordered the end while dialogs or menus run loops of their
// own: each is closed as if cancelled, so its caller goes on and returns.
void CloseOpenDialogs() {
    for (int guard = 0; guard < 16; ++guard) {
        QWidget* menu = QApplication::activePopupWidget();
        if (!menu) break;
        menu->close();
    }
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
}

}  // namespace

CompanionStart::CompanionStart(int& argc, char** argv, const char* program, int slot, unsigned needs,
                               const std::function<bool()>& ready) {
    NoDisplay::ChoosePlatform(program);
    if (needs & kWebViews) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    app_.emplace(argc, argv);
    // The standard dialogs and buttons speak the family's language.
    QtTexts::Install(*app_);
    // The windows the family asks for come in front of the pop-up.
    WindowsInFront::Install();
    DisplayLoss::Watch([this] { return endForLostDisplay(); });
    if (!ProgramStart::Prepare()) {
        exitCode_ = ProgramStart::kDataFolderRefused;
        return;
    }
    silent_ = NoDisplay::Apply();
    // A file this program cannot write (its settings, a table, a file the
    // family chose) is told in a box with its cause, as the main program's are.
    MsgOutModule::InstallFileNotices();
    CompanionLink::SetDialogCloser(CloseOpenDialogs);
    CompanionLink::SetMainLoopRuns(false);
    if (CompanionLink::SecondStart(slot)) return;
    if (ready && !ready()) return;
    link_.emplace(slot);
    link_->setJoinsRunningMain(!CompanionLink::MakesChannel(slot));
    if (!silent_) {
        link_->setRefusalNotice([](const QString& text) {
            QMessageBox::information(nullptr, CompanionTexts::kNoticeTitle, text);
        });
    }
    if (needs & kPictures) {
        AllDEF::InstallPictureFiles();
        PublishImageLists({&mailLarge_, &mailSmall_, &tree_});
        pictures_ = true;
    }
}

CompanionStart::~CompanionStart() {
    withdrawPictures();
}

int CompanionStart::run() {
    running_ = true;
    CompanionLink::SetMainLoopRuns(true);
    const int code = QApplication::exec();
    if (pictures_) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        withdrawPictures();
    }
    return code;
}

// Before the program runs nothing has been shown or typed: it leaves at once.
bool CompanionStart::endForLostDisplay() {
    if (!running_) return false;
    if (displayLossEnd_)
        displayLossEnd_();
    else if (link_ && link_->registered())
        link_->endNow();
    else
        QCoreApplication::quit();
    return true;
}

void CompanionStart::withdrawPictures() {
    if (!pictures_) return;
    PublishImageLists({});
    pictures_ = false;
}
