/*
 * Turns Japanese text into sound samples in memory. Synthesize() starts the library if needed,
 * sets voice and parameters, replaces words by their readings and lets eSpeak pass the sound piece
 * by piece to collect(). That callback reaches the caller's buffer and cancel question through two
 * shared pointers, so two syntheses must not overlap. Echo is mixed in once the sound is complete.
 */
#include "speech/engine/espeak_voice.h"

#include <espeak-ng/speak_lib.h>
#include <mecab.h>

#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace EspeakVoice {
namespace {

// The voice's variants for the four voices of the settings.
const char* const kVariants[] = {"ja", "ja+f3", "ja+robosoft", "ja+anikaRobot"};

// Echo: the sound comes back after this delay, this much softer.
constexpr int kEchoDelayMs = 150;
constexpr double kEchoGain = 0.35;

std::once_flag started;
int sampleRate = -1;
bool voiceFound = false;
int currentVoice = -1;

// Both point into the running Synthesize() call and are null outside it; collect() then drops
// samples and lets eSpeak go on.
QByteArray* collecting = nullptr;
const std::function<bool()>* cancelling = nullptr;

int collect(short* samples, int count, espeak_EVENT*) {
    // eSpeak also calls with null samples, at the end of the synthesis. count is in samples, not
    // bytes.
    if (collecting && samples && count > 0)
        collecting->append(reinterpret_cast<const char*>(samples), qsizetype(count) * qsizetype(sizeof(short)));
    // Non-zero stops the synthesis.
    return cancelling && *cancelling && (*cancelling)() ? 1 : 0;
}

void start() {
    // Synchronous mode hands the sound to the callback instead of a device, and espeak_Synth()
    // returns only when the text is done. The result is the sample rate, or negative on failure.
    sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (sampleRate <= 0) return;
    espeak_SetSynthCallback(collect);
    voiceFound = espeak_SetVoiceByName(kVariants[0]) == EE_OK;
    currentVoice = 0;
}

class Tagger {
public:
    Tagger() : model_(mecab_new2("")) {}
    ~Tagger() {
        if (model_) mecab_destroy(model_);
    }
    Tagger(const Tagger&) = delete;
    Tagger& operator=(const Tagger&) = delete;
    mecab_t* get() const { return model_; }

private:
    mecab_t* model_;
};

// Echo on samples: a softer copy added behind the sound.
void addEcho(QByteArray& pcm, int rate) {
    // At 22050 samples a second this is 22050 * 150 / 1000 = 3307 samples. The output is longer by
    // that much, so the last echo can fade out.
    const qsizetype delay = qsizetype(rate) * kEchoDelayMs / 1000;
    const qsizetype count = pcm.size() / 2;
    QByteArray out(qsizetype(count + delay) * 2, '\0');
    auto sample = [](const QByteArray& b, qsizetype i) { return qFromLittleEndian<qint16>(b.constData() + i * 2); };
    for (qsizetype i = 0; i < count + delay; ++i) {
        double v = i < count ? sample(pcm, i) : 0.0;
        if (i >= delay) v += kEchoGain * sample(pcm, i - delay);
        // Sound and echo together can exceed 16 bits: 30000 + 0.35 * 30000 = 40500 is held at
        // 32767 instead of wrapping to a negative value.
        qToLittleEndian<qint16>(qint16(std::clamp(v, -32768.0, 32767.0)), out.data() + i * 2);
    }
    pcm = out;
}

}  // namespace

bool Ready() {
    // Concurrent first callers wait here until start() is done. A failed start is not tried again.
    std::call_once(started, start);
    return sampleRate > 0 && voiceFound;
}

int SampleRate() { return Ready() ? sampleRate : 0; }

QString Readings(const QString& text) {
    static Tagger tagger;
    if (!tagger.get() || text.isEmpty()) return text;
    const QByteArray input = text.toUtf8();
    // The nodes belong to the tagger and their surfaces point into input, so input must outlive
    // the loop and no other parse may run meanwhile.
    const mecab_node_t* node = mecab_sparse_tonode2(tagger.get(), input.constData(), size_t(input.size()));
    if (!node) return text;
    QString out;
    qsizetype done = 0;  // bytes of the input taken so far
    for (; node; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
        // Offsets count UTF-8 bytes: in "東京 へ" the first word ends at 6 and the next begins at 7,
        // so one blank is copied.
        const qsizetype begin = node->surface - input.constData();
        // Blanks MeCab skipped between words stay.
        if (begin > done) out += QString::fromUtf8(input.constData() + done, begin - done);
        done = begin + node->length;
        const QString surface = QString::fromUtf8(node->surface, node->length);
        const QStringList fields = QString::fromUtf8(node->feature).split(QLatin1Char(','));
        // Field 8: the pronunciation, where the dictionary has the word.
        const bool known = fields.size() > 8 && fields[8] != QLatin1String("*") && !fields[8].isEmpty();
        out += known ? fields[8] : surface;
    }
    // Blanks after the last word belong to no node and are added here.
    if (done < input.size()) out += QString::fromUtf8(input.constData() + done, input.size() - done);
    return out;
}

QByteArray Synthesize(const QString& text, const Settings& settings, const std::function<bool()>& cancelled) {
    if (!Ready()) return {};
    const int voice = std::clamp(settings.voice, 0, 3);
    // If the voice cannot be selected, the former one goes on speaking and currentVoice keeps its
    // number, so the next call tries again.
    if (voice != currentVoice && espeak_SetVoiceByName(kVariants[voice]) == EE_OK) currentVoice = voice;
    // Speed 5 is a calm 200 words a minute; volume 7 the voice's own level;
    // tone 3 its own pitch, high tone a step above the highest.
    espeak_SetParameter(espeakRATE, 100 + 20 * std::clamp(settings.speed, 0, 9), 0);
    // Whole-number division: 7 gives 100, 5 gives 71 and 9 gives 128.
    espeak_SetParameter(espeakVOLUME, std::clamp(settings.volume, 0, 9) * 100 / 7, 0);
    // Gives 20 to 60, or 50 to 90 with the high tone, inside eSpeak's range of 0 to 100.
    espeak_SetParameter(espeakPITCH, 20 + 10 * std::clamp(settings.tone, 0, 4) + (settings.highTone ? 30 : 0), 0);
    const QByteArray input = Readings(text).toUtf8();
    QByteArray pcm;
    // Set before espeak_Synth() and cleared after it, as both would dangle once this call returns.
    collecting = &pcm;
    cancelling = &cancelled;
    // The size includes the terminating zero.
    espeak_Synth(input.constData(), size_t(input.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 nullptr);
    espeak_Synchronize();
    collecting = nullptr;
    cancelling = nullptr;
    if (settings.echo && !pcm.isEmpty()) addEcho(pcm, sampleRate);
    return pcm;
}

}  // namespace EspeakVoice
