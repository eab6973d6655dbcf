#include "speech/reader/zint_form.h"

#include "companion/companion_link.h"
#include "foundation/channel/companion_record.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_kind.h"
#include "foundation/text/base_mail_bytes.h"
#include "foundation/text/base_module_texts.h"
#include "platform/atomic_file.h"
#include "platform/event_wait.h"
#include "speech/engine/speech_engine.h"
#include "speech/sentences/sentence_split.h"
#include "speech/speech_texts.h"

#include <QFile>

#include <algorithm>

namespace {

QString threeDigits(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

const QString& keyOfScroll(int index) {
    static const QString* const keys[] = {&SpeechTexts::kKeyVolume, &SpeechTexts::kKeySpeed, &SpeechTexts::kKeyTone};
    return *keys[index];
}

const QString& keyOfCheck(int index) {
    static const QString* const keys[] = {&SpeechTexts::kKeyEcho, &SpeechTexts::kKeyHighTone, &SpeechTexts::kKeyAuto};
    return *keys[index];
}

}  // namespace

ZintForm::ZintForm(CompanionLink* link, SpeechEngine& engine, Ports ports, QObject* parent)
    : QObject(parent), link_(link), engine_(engine), ports_(std::move(ports)), TmpListView(std::make_shared<Table>()) {
    Label3 = SpeechTexts::kNoPosition;
    endWait_.setSingleShot(true);
    endWait_.setInterval(kEndWaitMs);
    connect(&endWait_, &QTimer::timeout, this, &ZintForm::endWaitOver);
    engine_.setUtteranceEnded([this] { utteranceEnded(); });
    engine_.setNoOutput([this] { noSoundOutput(); });
    opener_.setOpened([this](const SpeechMailOpener::Opened& opened) { mailOpened(opened); });
    if (link_) connect(link_, &CompanionLink::lineArrived, this, &ZintForm::handleLine);
}

ZintForm::~ZintForm() {
    engine_.setUtteranceEnded({});
    engine_.setNoOutput({});
}

void ZintForm::load() {
    BaseModule::CharCodeTableSet();
    const QString folder = ProgramFolder();
    MailFolderSet(folder);
    TalkStopFlag = -1;
    TalkEndFlag = -1;
    AllDEF::SetTableColumns(TableKinds::kMailPart, *TmpListView);
    IniFileName = folder + SpeechTexts::kIniFile;
    if (!QFile::exists(IniFileName)) iniWrite(SpeechIni::DefaultFile());
    QFile file(IniFileName);
    // A file that cannot be read is left as it is: the end does not write
    // the defaults over the user's settings.
    iniLoaded_ = file.open(QIODevice::ReadOnly);
    ini.read(iniLoaded_ ? file.readAll() : QByteArray());
    initvalueset();
}

bool ZintForm::announce() { return !link_ || link_->AnnounceActive(); }

void ZintForm::unload() {
    if (unloaded_) return;
    unloaded_ = true;
    opener_.cancel();
    if (link_) link_->AnnounceQuit();
    if (TalkEndFlag == 0) TalkStop();
    endWait_.stop();
    if (iniLoaded_) iniWrite(ini.written());
}

bool ZintForm::iniWrite(const QByteArray& bytes) {
    // The voice settings would be lost without a word: the family hears why,
    // as with every settings file the station cannot save.
    return TellSaveOutcome(IniFileName, QString::fromUtf16(BaseModule::Texts::kSettingsNotSaved),
                           AtomicFile::write(IniFileName, bytes).error());
}

void ZintForm::initvalueset() {
    using namespace SpeechTexts;
    // Each value is taken into its control's range and kept so.
    auto take = [this](const QString& key, int maximum) {
        const int value = std::clamp<int>(ini.value(key), 0, maximum);
        ini.setValue(key, value);
        return value;
    };
    const int voice = take(kKeyVoice, 3);
    if (voice != Option1) Option1Click(voice);
    for (int i = 0; i < 3; ++i) {
        const int value = take(keyOfScroll(i), i == 2 ? 4 : 9);
        if (value != HScroll1[i]) HScroll1Change(i, value);
    }
    for (int i = 0; i < 3; ++i) {
        const bool on = take(keyOfCheck(i), 1) != 0;
        if (on != Check1[i]) Check1Click(i, on);
    }
    const bool detail = take(kKeyDetail, 1) != 0;
    if (detail != Check2) Check2Click(detail);
    emit changed();
}

void ZintForm::handleLine(const QString& line) {
    if (unloaded_) return;
    switch (CompanionLink::Selector(line, false).unicode()) {
    case SpeechTexts::kLetterSpeak: SpeakChk(line); break;
    case SpeechTexts::kLetterContinue: SpeakChk2(line); break;
    case SpeechTexts::kLetterQuit: emit unloadRequested(); break;
    default: break;
    }
}

void ZintForm::SpeakChk(const QString& line) {
    CompanionRecord record;
    QOR_Module::CompanionRecordRead(line, record, -1);
    if (link_) link_->ack();
    if (record.Mode != 0 && record.Mode != 1) return;
    // A new text: a mail still being opened is not read.
    opener_.cancel();
    opening_ = false;
    openingAdded_.clear();
    if (record.Mode == 1) {
        Speakstart(record.FilePath);
        return;
    }
    // The mail is decoded away from the window; its text comes to
    // mailOpened(). A mail that cannot be opened gives no text, never the
    // text of the mail before it.
    opening_ = true;
    opener_.open(record);
}

void ZintForm::mailOpened(const SpeechMailOpener::Opened& opened) {
    opening_ = false;
    TmpListView = opened.parts;
    for (const QString& error : opened.errors)
        if (ports_.errorNotice) ports_.errorNotice(error);
    if (!opened.tooLarge.isEmpty() && ports_.refusedNotice) ports_.refusedNotice(opened.tooLarge);
    speakText({opened.empty, opened.sentences});
    const QStringList added = openingAdded_;
    openingAdded_.clear();
    for (const QString& more : added) addText(more);
}

void ZintForm::SpeakChk2(const QString& line) {
    QStringList fields(2);
    QOR_Module::FieldSplit(line, fields, QStringLiteral("\t"));
    if (link_) link_->ack();
    if (opening_) openingAdded_.append(fields[1]);
    else addText(fields[1]);
}

void ZintForm::addText(const QString& text) {
    if (pending_) pendingAdded_.append(text);
    else ChgString(false, text);
}

ZintForm::TextToRead ZintForm::prepared(const QString& text, bool replace) const {
    const qsizetype room = replace ? kMaxSentences : std::max<qsizetype>(0, kMaxSentences - List1.size());
    return {text.isEmpty(), SpeechSentences::Split(text, room)};
}

void ZintForm::Speakstart(const QString& text) { speakText(prepared(text, true)); }

void ZintForm::speakText(TextToRead text) {
    if (TalkStopFlag == 0) {
        // The reading in progress ends; the sentence being spoken is finished
        // first and the new text follows at its end.
        TalkStopFlag = -1;
        reading_ = false;
        if (TalkEndFlag == 0) {
            pending_ = std::move(text);
            pendingAdded_.clear();
            return;
        }
    }
    pending_ = std::move(text);
    pendingAdded_.clear();
    applyPending();
}

void ZintForm::applyPending() {
    if (!pending_) return;
    const TextToRead text = *pending_;
    const QStringList added = pendingAdded_;
    pending_.reset();
    pendingAdded_.clear();
    TalkEndFlag = -1;
    ChgSentences(true, text);
    for (const QString& more : added) ChgString(false, more);
    // An empty text was answered with "データがありません。": the list
    // before it is not read on.
    if (text.empty) return;
    TalkStart();
}

void ZintForm::TalkStart() {
    if (TalkStopFlag == -1) TalkStopFlag = 0;
    const int n = int(List1.size());
    if (n == 0) {
        engine_.speak(SpeechTexts::kNoData);
        Label3 = SpeechTexts::kNoPosition;
        emit changed();
        return;
    }
    // A reading that runs goes on: it is not started a second time.
    if (reading_) return;
    reading_ = true;
    cursor_ = TalkPos;
    readEnd_ = n;
    step();
}

void ZintForm::step() {
    if (!reading_) return;
    if (TalkStopFlag == -1) {
        reading_ = false;
        return;
    }
    if (cursor_ >= readEnd_) {
        finishReading();
        return;
    }
    if (engine_.busy() || TalkEndFlag == 0) {
        endWait_.start();
        return;
    }
    const int i = std::max(cursor_++, 0);
    const QString sentence = List1.value(i);
    ListIndex = i;
    Label1 = sentence;
    TalkEndFlag = 0;
    setSlider(i);
    endWait_.start();
    emit changed();
    engine_.speak(SpeechSentences::GetExceptWord(ini.patterns(), sentence));
    // The last sentence is still spoken while the reading is done.
    if (reading_ && cursor_ >= readEnd_) finishReading();
}

void ZintForm::finishReading() {
    reading_ = false;
    TalkPos = qint16(readEnd_);
}

void ZintForm::utteranceEnded() {
    TalkEndFlag = -1;
    endWait_.stop();
    if (pending_) applyPending();
    else step();
}

void ZintForm::noSoundOutput() {
    // Nothing can be heard: the family is told once, and the reading stops
    // at the sentence it stands on ("開始" resumes it). A new text that
    // waited is still shown; it is not heard either.
    if (!toldNoSound_ && ports_.noSoundNotice) {
        toldNoSound_ = true;
        ports_.noSoundNotice();
    }
    TalkStop();
}

void ZintForm::endWaitOver() {
    if (TalkEndFlag != 0 && !engine_.busy()) {
        step();
        return;
    }
    // Still speaking: the engine bounds its own sound.
    if (engine_.busy()) {
        endWait_.start();
        return;
    }
    // The engine is silent and never told the end: the sentence counts as
    // ended.
    utteranceEnded();
}

void ZintForm::TalkStop() {
    engine_.stop();
    TalkStopFlag = -1;
    TalkEndFlag = -1;
    reading_ = false;
    endWait_.stop();
    TalkPos = qint16(std::max(ListIndex, 0));
    EventWait::until([this] { return !engine_.busy(); }, kEndWaitMs);
    emit changed();
    // A new text that waited for the stopped sentence comes now.
    applyPending();
}

void ZintForm::TalkDataGet() {
    const QString text = ports_.clipboardText ? ports_.clipboardText() : QString();
    // The list is replaced: a reading that runs does not go on in it.
    reading_ = false;
    TalkEndFlag = -1;
    TalkStopFlag = 0;
    TalkPos = 0;
    ChgString(true, text);
}

void ZintForm::ChgString(bool replace, const QString& text) { ChgSentences(replace, prepared(text, replace)); }

void ZintForm::ChgSentences(bool replace, const TextToRead& text) {
    if (text.empty) {
        if (replace) engine_.speak(SpeechTexts::kNoData);
        return;
    }
    if (replace) {
        List1.clear();
        ListIndex = -1;
        TalkPos = 0;
    }
    List1.append(text.sentences.mid(0, std::max<qsizetype>(0, kMaxSentences - List1.size())));
    const int n = int(List1.size());
    if (n > 0) {
        HScroll2.maximum = n - 1;
        if (replace) setSlider(0);
        showPosition();
    }
    HScroll2.enabled = n >= 2;
    Label1 = List1.value(TalkPos);
    emit changed();
}

void ZintForm::setSlider(int value) {
    if (value == HScroll2.value) return;
    HScroll2Change(value);
}

void ZintForm::showPosition() {
    Label3 = threeDigits(HScroll2.value + 1) + QLatin1Char('/') + threeDigits(int(List1.size()));
}

void ZintForm::HScroll2Change(int value) {
    HScroll2.value = value;
    showPosition();
    if (value != ListIndex && value >= 0 && value < List1.size()) {
        ListIndex = value;
        Label1 = List1[value];
        TalkStop();
    }
    emit changed();
}

void ZintForm::Option1Click(int voice) {
    Option1 = voice;
    ini.setValue(SpeechTexts::kKeyVoice, voice);
    engine_.setVoice(voice);
    emit changed();
}

void ZintForm::HScroll1Change(int index, int value) {
    HScroll1[index] = value;
    switch (index) {
    case 0: engine_.setVolume(value); break;
    case 1: engine_.setSpeed(value); break;
    default: engine_.setTone(value); break;
    }
    ini.setValue(keyOfScroll(index), value);
    emit changed();
}

void ZintForm::Check1Click(int index, bool on) {
    Check1[index] = on;
    ini.setValue(keyOfCheck(index), on ? 1 : 0);
    if (index == 0) engine_.setEcho(on);
    else if (index == 1) engine_.setHighTone(on);
    else if (!on && TalkEndFlag == 0) TalkStop();
    emit changed();
}

void ZintForm::Check2Click(bool on) {
    Check2 = on;
    ini.setValue(SpeechTexts::kKeyDetail, on ? 1 : 0);
    emit changed();
}

void ZintForm::Command1Click(int index) {
    if (index == 3) {
        emit unloadRequested();
        return;
    }
    if (Check1[2]) Check1Click(2, false);
    switch (index) {
    case 0: TalkStart(); break;
    case 1: TalkStop(); break;
    case 2: TalkDataGet(); break;
    default: break;
    }
}
