/*
 * Speaks one text at a time. speak() posts the synthesis to the voice's thread, a queued call
 * brings the sound back to synthesized(), and the sink plays it from buffer_. The sink's state or
 * endTimer_ then leads to ended() or unheard(). Both threads share wanted_, the number of the text
 * still wanted, and each new start, end or stop goes through release(), which sets it to 0.
 */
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

PlayedSpeechEngine::PlayedSpeechEngine(QObject* parent)
    : QObject(parent), wanted_(std::make_shared<std::atomic<quint64>>(0)), voice_(new QObject) {
    endTimer_.setSingleShot(true);
    connect(&endTimer_, &QTimer::timeout, this, &PlayedSpeechEngine::ended);
    // voice_ has no parent because an object with one cannot change threads; it serves only as the
    // address for calls that must run there.
    voice_->moveToThread(&voiceThread_);
    connect(&voiceThread_, &QThread::finished, voice_, &QObject::deleteLater);
    voiceThread_.start();
}

PlayedSpeechEngine::~PlayedSpeechEngine() {
    wanted_->store(0);
    voiceThread_.quit();
    // The 0 in wanted_ makes a running synthesis give up, so this wait is short; after it no task
    // can use this object.
    voiceThread_.wait();
    release();
}

void PlayedSpeechEngine::speak(const QString& text) {
    release();
    busy_ = true;
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        unheard();
        return;
    }
    // Numbers start at 1, which leaves 0 free for "none".
    const quint64 id = ++asked_;
    wanted_->store(id);
    QMetaObject::invokeMethod(voice_, [this, text, settings = settings_, id, wanted = wanted_] {
        if (wanted->load() != id) return;
        const QByteArray sound = EspeakVoice::Synthesize(text, settings, [&] { return wanted->load() != id; });
        QMetaObject::invokeMethod(this, [this, id, sound] { synthesized(id, sound); }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void PlayedSpeechEngine::synthesized(quint64 text, const QByteArray& sound) {
    // A result may already be queued when stop() or a new speak() comes: if text 2 has replaced
    // text 1, the 1 no longer matches asked_.
    if (!busy_ || text != asked_) return;
    sound_ = sound;
    if (sound_.isEmpty()) {
        endTimer_.start(0);
        return;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        unheard();
        return;
    }
    QAudioFormat format;
    format.setSampleRate(EspeakVoice::SampleRate());
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    sink_ = std::make_unique<QAudioSink>(device, format);
    connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::IdleState) ended();
        else if (state == QAudio::StoppedState && sink_ && sink_->error() != QAudio::NoError) unheard();
    });
    buffer_.setData(sound_);
    buffer_.open(QIODevice::ReadOnly);
    // Two bytes a sample, one channel: 44100 bytes at 22050 Hz are 1000 ms, so the timer runs
    // 6000.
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
    // Cleared before the call, so that a speak() made from it keeps its own busy_.
    busy_ = false;
    utteranceEnded();
}

void PlayedSpeechEngine::unheard() {
    release();
    busy_ = false;
    // Told once speak() has returned, as the end of a text is.
    QMetaObject::invokeMethod(this, [this] { noOutput(); }, Qt::QueuedConnection);
}

void PlayedSpeechEngine::release() {
    wanted_->store(0);
    endTimer_.stop();
    if (sink_) {
        // Disconnected first, as stop() changes the state and would call back into ended() or
        // unheard().
        sink_->disconnect(this);
        sink_->stop();
        // Its own signal may be what brought us here.
        sink_.release()->deleteLater();
    }
    buffer_.close();
    sound_.clear();
}
