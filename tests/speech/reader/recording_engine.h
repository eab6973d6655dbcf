// A speech engine that records what it is told and speaks until the test
// says the text has been spoken to its end.
#pragma once

#include "speech/engine/speech_engine.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace kivotest {

// A text written in the source as UTF-16.
inline QString S(const char16_t* text) { return QString::fromUtf16(text); }

class RecordingEngine : public SpeechEngine {
public:
    QStringList spoken;
    int stops = 0;
    bool speaking = false;
    std::vector<std::pair<QString, int>> settings;

    void speak(const QString& text) override {
        spoken.append(text);
        speaking = true;
    }
    void stop() override {
        ++stops;
        speaking = false;
    }
    bool busy() const override { return speaking; }
    void setSpeed(int v) override { settings.emplace_back(QStringLiteral("speed"), v); }
    void setVolume(int v) override { settings.emplace_back(QStringLiteral("volume"), v); }
    void setTone(int v) override { settings.emplace_back(QStringLiteral("tone"), v); }
    void setHighTone(bool on) override { settings.emplace_back(QStringLiteral("highTone"), on); }
    void setEcho(bool on) override { settings.emplace_back(QStringLiteral("echo"), on); }
    void setVoice(int v) override { settings.emplace_back(QStringLiteral("voice"), v); }

    // The text being spoken has been spoken to its end.
    void finish() {
        speaking = false;
        utteranceEnded();
    }
    // The text cannot be heard: there is no sound output.
    void unheard() {
        speaking = false;
        noOutput();
    }
};

}  // namespace kivotest
