// The program's speech engine: each text is synthesised by eSpeak NG's
// Japanese voice on a thread of its own and played on the default sound
// device; its end is told when the sound has played. The window goes on
// answering while a text is synthesised, and a stop ends the synthesis too.
// Where there is no sound device nothing is synthesised: the reader is told
// that nothing can be heard.
#pragma once

#include "speech/engine/espeak_voice.h"
#include "speech/engine/speech_engine.h"

#include <QBuffer>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

class QAudioSink;

class PlayedSpeechEngine : public QObject, public SpeechEngine {
    Q_OBJECT
public:
    explicit PlayedSpeechEngine(QObject* parent = nullptr);
    ~PlayedSpeechEngine() override;

    void speak(const QString& text) override;
    void stop() override;
    bool busy() const override { return busy_; }

    void setSpeed(int speed) override { settings_.speed = speed; }
    void setVolume(int volume) override { settings_.volume = volume; }
    void setTone(int tone) override { settings_.tone = tone; }
    void setHighTone(bool on) override { settings_.highTone = on; }
    void setEcho(bool on) override { settings_.echo = on; }
    void setVoice(int voice) override { settings_.voice = voice; }

private:
    void synthesized(quint64 text, const QByteArray& sound);
    void ended();
    void unheard();
    void release();

    EspeakVoice::Settings settings_;
    std::unique_ptr<QAudioSink> sink_;
    QBuffer buffer_;
    QByteArray sound_;
    // Tells the end when the sound's time and a margin have passed without
    // the device telling it.
    QTimer endTimer_;
    bool busy_ = false;
    // The text spoken now; the voice's thread stops a synthesis whose text
    // is no longer the one wanted (0: none).
    quint64 asked_ = 0;
    std::shared_ptr<std::atomic<quint64>> wanted_;
    QThread voiceThread_;
    QObject* voice_;
};
