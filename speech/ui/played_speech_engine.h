// The program's speech engine: each text is synthesised by eSpeak NG's
// Japanese voice and played on the default sound device; its end is told
// when the sound has played. Where there is no sound device the end is told
// as soon as the text is synthesised.
#pragma once

#include "speech/engine/espeak_voice.h"
#include "speech/engine/speech_engine.h"

#include <QBuffer>
#include <QObject>
#include <QTimer>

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
    void ended();
    void release();

    EspeakVoice::Settings settings_;
    std::unique_ptr<QAudioSink> sink_;
    QBuffer buffer_;
    QByteArray sound_;
    // Tells the end: at once without a device, else when the sound's time
    // and a margin have passed without the device telling it.
    QTimer endTimer_;
    bool busy_ = false;
};
