// QOR_Speak: the speech reader. It holds slot 4, reads aloud the mails and
// texts of the main program's "Speak" records and the clipboard, and runs
// until "終了", its close box or the main program's "Q".
#include "companion/ui/companion_start.h"
#include "foundation/channel/channel_words.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/settings/dtalker_module.h"
#include "foundation/ui/msg_out_module.h"
#include "speech/engine/espeak_voice.h"
#include "speech/reader/zint_form.h"
#include "speech/speech_texts.h"
#include "speech/ui/played_speech_engine.h"
#include "speech/ui/zint_form_window.h"

#include <QClipboard>

int main(int argc, char** argv) {
    // Without its voice the reader ends at once, without a word, and leaves
    // its settings file alone.
    const auto voiced = [] { return DTalkerModule::DTalkerChk() != 0 && EspeakVoice::Ready(); };
    CompanionStart start(argc, argv, "QOR_Speak", SlotSpeak, 0, voiced);
    if (!start.proceed()) return start.exitCode();
    // The reader writes its settings file as it ends: a failure is told in a
    // box the end waits for, or the box would go with the program.
    InstallFileFailureTeller(
        [](const QString& text) { MsgOutModule::MsgOk(text, MsgIcon::kCaution, 0, MsgMode::kModal); });
    PlayedSpeechEngine engine;
    ZintForm::Ports ports;
    ports.clipboardText = [] { return QGuiApplication::clipboard()->text(); };
    ports.errorNotice = [](const QString& text) { MsgOutModule::MsgOk(text, 1, 0, -1); };
    // Beside the reading, not in its way: the box waits for nobody.
    ports.noSoundNotice = [] { MsgOutModule::MsgOk(SpeechTexts::kNoSoundOutput, MsgIcon::kCaution, 0, MsgMode::kModeless); };
    ports.refusedNotice = [](const QString& text) { MsgOutModule::MsgOk(text, MsgIcon::kCaution, 0, MsgMode::kModeless); };
    ZintForm form(&start.link(), engine, ports);
    ZintFormWindow window(form);
    start.endOn(&window, &ZintFormWindow::unloaded);
    form.load();
    window.placeMinimised();
    if (!form.announce()) {
        window.close();
        return 0;
    }
    window.showRegistered();
    return start.run();
}
