// The reader's window as rules without widgets: the sentence list and the
// position reading goes on from, the voice settings and their file, and the
// lines of the main program. The window (speech/ui) shows this state and
// hands every click here; tests drive it directly.
//
// Reading is driven by the engine's end of each sentence rather than by a
// loop that waits: a new text, a stop or a click is handled between two
// sentences, and a reading cannot be started twice over one list.
#pragma once

#include "foundation/tables/table.h"
#include "speech/reader/speech_mail_opener.h"
#include "speech/settings/speech_ini.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class CompanionLink;
class SpeechEngine;

class ZintForm : public QObject {
    Q_OBJECT
public:
    struct Ports {
        // The clipboard's plain text ("取り込み").
        std::function<QString()> clipboardText;
        // A fault of the mail library while a mail is opened.
        std::function<void(const QString& description)> errorNotice;
        // Nothing can be heard: there is no sound output (told once).
        std::function<void()> noSoundNotice;
        // A mail the reader does not read, and why.
        std::function<void(const QString& text)> refusedNotice;
    };

    // How long the reader waits for the engine's end of a sentence, while the
    // engine says it is not speaking, before it takes the sentence as ended.
    static constexpr int kEndWaitMs = 30000;
    // The sentence list holds at most this many sentences (its positions
    // are 16-bit); the text behind them is not read.
    static constexpr int kMaxSentences = 32767;

    ZintForm(CompanionLink* link, SpeechEngine& engine, Ports ports, QObject* parent = nullptr);
    ~ZintForm() override;

    // The start after the engine was found: mail folders, the part table,
    // the settings file (written with its defaults when missing) and its
    // values put into the controls.
    void load();
    // The slot and "Active"; false when the slot was refused.
    bool announce();
    // The end: "Quit" to the main program, a sentence being spoken is
    // stopped, the settings file is written back (a failure told, as the
    // defaults' write at the start is).
    void unload();

    // One line of the main program.
    void handleLine(const QString& line);
    void SpeakChk(const QString& line);
    void SpeakChk2(const QString& line);

    void Speakstart(const QString& text);
    void TalkStart();
    void TalkStop();
    void TalkDataGet();
    // replace true: the text's sentences become the list; false: they are
    // added at its end.
    void ChgString(bool replace, const QString& text);
    void initvalueset();

    // The controls.
    void Option1Click(int voice);
    void HScroll1Change(int index, int value);  // 0 volume, 1 speed, 2 tone
    void Check1Click(int index, bool on);       // 0 echo, 1 high tone, 2 自動
    void Check2Click(bool on);                  // 詳細設定
    void Command1Click(int index);              // 0 開始, 1 停止, 2 取り込み, 3 終了
    void HScroll2Change(int value);

    // State the window shows.
    QStringList List1;
    int ListIndex = -1;  // the selected sentence
    QString Label1;
    QString Label3;
    struct Slider {
        int value = 0;
        int maximum = 10;
        bool enabled = false;
    } HScroll2;
    int Option1 = 0;
    int HScroll1[3] = {7, 5, 3};
    bool Check1[3] = {false, false, false};
    bool Check2 = true;

    qint16 TalkPos = 0;
    qint16 TalkStopFlag = -1;
    qint16 TalkEndFlag = -1;
    QString IniFileName;
    SpeechIni ini;

    bool reading() const { return reading_; }
    // A mail of a "Speak" record is being opened.
    bool opening() const { return opening_; }
    // The part table of the last mail read.
    const Table& parts() const { return *TmpListView; }
    // Tests shorten the wait for a silent engine.
    void setEndWaitMs(int ms) { endWait_.setInterval(ms); }

signals:
    // The state changed: the window shows it again.
    void changed();
    // The window is to unload ("終了", or the main program's "Q").
    void unloadRequested();

private:
    // A text to read: whether it was empty, and its sentences.
    struct TextToRead {
        bool empty = true;
        QStringList sentences;
    };
    TextToRead prepared(const QString& text, bool replace) const;
    void speakText(TextToRead text);
    void ChgSentences(bool replace, const TextToRead& text);
    void addText(const QString& text);
    void mailOpened(const SpeechMailOpener::Opened& opened);
    void noSoundOutput();
    void step();
    void utteranceEnded();
    void endWaitOver();
    void finishReading();
    void applyPending();
    void showPosition();
    void setSlider(int value);
    // Writes the settings file; a failure is told with its cause.
    bool iniWrite(const QByteArray& bytes);

    CompanionLink* link_;
    SpeechEngine& engine_;
    Ports ports_;
    std::shared_ptr<Table> TmpListView;
    SpeechMailOpener opener_{kMaxSentences};
    bool opening_ = false;
    // Lines added while the mail was opened: they follow its text.
    QStringList openingAdded_;
    bool toldNoSound_ = false;
    QTimer endWait_;
    bool reading_ = false;
    int cursor_ = 0;   // the next sentence of the running reading
    int readEnd_ = 0;  // the sentences the running reading covers
    // A new text waiting for the sentence being spoken to end, and the lines
    // added to it meanwhile.
    std::optional<TextToRead> pending_;
    QStringList pendingAdded_;
    bool iniLoaded_ = false;
    bool unloaded_ = false;
};
