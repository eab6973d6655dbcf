// The speech engine as the reader drives it: speak a text, stop, ask whether
// it speaks, and the voice settings; it tells the reader once for every text
// spoken to its end. The program's engine synthesises with eSpeak NG and
// plays through the sound device; tests put in a recording one.
#pragma once

#include <QString>

#include <functional>

class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;

    // May return while the text is still spoken.
    virtual void speak(const QString& text) = 0;
    // Ends the text being spoken; no end is told for it.
    virtual void stop() = 0;
    // True exactly while a text is being spoken.
    virtual bool busy() const = 0;

    virtual void setSpeed(int speed) = 0;      // 0 to 9
    virtual void setVolume(int volume) = 0;    // 0 to 9
    virtual void setTone(int tone) = 0;        // 0 to 4
    virtual void setHighTone(bool on) = 0;
    virtual void setEcho(bool on) = 0;
    virtual void setVoice(int voice) = 0;      // 0 to 3

    // Called on the window thread when a text has been spoken to its end.
    void setUtteranceEnded(std::function<void()> handler) { ended_ = std::move(handler); }
    // Called on the window thread, after speak() has returned, when the text
    // cannot be heard: there is no sound output. No end is told for it.
    void setNoOutput(std::function<void()> handler) { noOutput_ = std::move(handler); }

protected:
    void utteranceEnded() {
        if (ended_) ended_();
    }
    void noOutput() {
        if (noOutput_) noOutput_();
    }

private:
    std::function<void()> ended_;
    std::function<void()> noOutput_;
};
