#include "speech/ui/played_speech_engine.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>

namespace {

// A device that stops playing without a word is given this long past the
// sound's own length.
constexpr int kPlayMarginMs = 5000;

}  // namespace

PlayedSpeechEngine::PlayedSpeechEngine(QObject* parent) : QObject(parent) {
    endTimer_.setSingleShot(true);
    connect(&endTimer_, &QTimer::timeout, this, &PlayedSpeechEngine::ended);
}

PlayedSpeechEngine::~PlayedSpeechEngine() { release(); }

void PlayedSpeechEngine::speak(const QString& text) {
    release();
    busy_ = true;
    sound_ = EspeakVoice::Synthesize(text, settings_);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || sound_.isEmpty()) {
        endTimer_.start(0);
        return;
    }
    QAudioFormat format;
    format.setSampleRate(EspeakVoice::SampleRate());
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    sink_ = std::make_unique<QAudioSink>(device, format);
    connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::IdleState || (state == QAudio::StoppedState && sink_ && sink_->error() != QAudio::NoError))
            ended();
    });
    buffer_.setData(sound_);
    buffer_.open(QIODevice::ReadOnly);
    const qint64 soundMs = qint64(sound_.size()) / 2 * 1000 / std::max(1, EspeakVoice::SampleRate());
    endTimer_.start(int(soundMs) + kPlayMarginMs);
    sink_->start(&buffer_);
}

void PlayedSpeechEngine::stop() {
    release();
    busy_ = false;
}

void PlayedSpeechEngine::ended() {
    if (!busy_) return;
    release();
    busy_ = false;
    utteranceEnded();
}

void PlayedSpeechEngine::release() {
    endTimer_.stop();
    if (sink_) {
        sink_->disconnect(this);
        sink_->stop();
        // Its own signal may be what brought us here.
        sink_.release()->deleteLater();
    }
    buffer_.close();
}
