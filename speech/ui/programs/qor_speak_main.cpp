// QOR_Speak: the speech reader. It holds slot 4, reads aloud the mails and
// texts of the main program's "Speak" records and the clipboard, and runs
// until "終了", its close box or the main program's "Q".
#include "composer/companion/companion_link.h"
#include "composer/companion/companion_texts.h"
#include "foundation/channel/channel_words.h"
#include "foundation/settings/dtalker_module.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/no_display.h"
#include "platform/program_start.h"
#include "speech/engine/espeak_voice.h"
#include "speech/reader/zint_form.h"
#include "speech/ui/played_speech_engine.h"
#include "speech/ui/zint_form_window.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>

int main(int argc, char** argv) {
    NoDisplay::ChoosePlatform("QOR_Speak");
    QApplication app(argc, argv);
    if (!ProgramStart::Prepare()) return ProgramStart::kDataFolderRefused;
    const bool silent = NoDisplay::Apply();
    if (CompanionLink::SecondStart(SlotSpeak)) return 0;
    // Without its voice the reader ends at once, without a word, and leaves
    // its settings file alone.
    if (DTalkerModule::DTalkerChk() == 0 || !EspeakVoice::Ready()) return 0;

    CompanionLink link(SlotSpeak);
    if (!silent) {
        link.setRefusalNotice([](const QString& text) {
            QMessageBox::information(nullptr, CompanionTexts::kNoticeTitle, text);
        });
    }
    PlayedSpeechEngine engine;
    ZintForm::Ports ports;
    ports.clipboardText = [] { return QGuiApplication::clipboard()->text(); };
    ports.errorNotice = [](const QString& text) { MsgOutModule::MsgOk(text, 1, 0, -1); };
    ZintForm form(&link, engine, ports);
    ZintFormWindow window(form);
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&window, &ZintFormWindow::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form.load();
    window.placeMinimised();
    if (!form.announce()) {
        window.close();
        return 0;
    }
    window.showRegistered();
    return QApplication::exec();
}
