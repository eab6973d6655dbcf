// The speech reader's two speeds, five rounds each, the median ratio:
// - cutting and filtering a 1 MB Japanese text (Shift-JIS) into sentences,
//   against one pass of Python's re.split on the sentence ends over the same
//   text (python_split.py); goal <= 1.0;
// - the time from a 20-sentence mail's arrival to its first sound being
//   ready, against synthesising its first sentence alone; goal <= 1.5.
#include "bench/bench_rounds.h"
#include "platform/cp932.h"
#include "speech/engine/espeak_voice.h"
#include "speech/engine/speech_engine.h"
#include "speech/reader/zint_form.h"
#include "speech/sentences/sentence_split.h"
#include "speech/speech_texts.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRounds = 5;
// KIVO_SOURCE_DIR has to be defined by the build as a string literal; the Python script is found
// under it at run time.
const QString kSource = QStringLiteral(KIVO_SOURCE_DIR);

// Mail-like Japanese: sentences, line breaks, quotes, a rule, an address.
QString japaneseText(qsizetype bytes) {
    const QString lines[] = {
        QStringLiteral("いつもお世話になっております。明日の会議は午後三時からです。\r\n"),
        QStringLiteral("「資料」は前日までにお送りします！ よろしくお願いいたします。\r\n"),
        QStringLiteral("────────────────\r\n※詳しくはhttp://example.jp/info.htmlをご覧ください。\r\n"),
        QStringLiteral("> 先日の件ですが、ABC社の山田様から連絡がありました｡\r\n"),
        QStringLiteral("●お知らせ　来週の予定は【未定】です。\r\n"),
    };
    QString text;
    // Counts Shift-JIS bytes, not the UTF-16 units that text.size() would give, since the target
    // is a size in that encoding. Whole lines are added until the target is reached, so the text
    // may run over it by less than one line.
    qsizetype size = 0;
    for (int i = 0; size < bytes; ++i) {
        const QString& line = lines[i % 5];
        text += line;
        size += Cp932::encode(line).size();
    }
    return text;
}

double pythonSplit(const QByteArray& utf8) {
    QProcess python;
    python.start(QStringLiteral("python3"), {kSource + QStringLiteral("/bench/speech/python_split.py")});
    if (!python.waitForStarted()) return -1;
    python.write(utf8);
    // Gives the script its end of input; a script reading to the end would otherwise wait until
    // the time limit.
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitCode() != 0) return -1;
    return python.readAllStandardOutput().trimmed().toDouble();
}

// Synthesises like the program's engine and notes when the first sound is
// ready; the end of each text is told at once.
class TimingEngine : public SpeechEngine {
public:
    // Must point to a started clock before speak is called, as speak reads it without a null
    // check.
    QElapsedTimer* clock = nullptr;
    double firstSoundAt = -1;
    void speak(const QString& text) override {
        const QByteArray sound = EspeakVoice::Synthesize(text, {});
        // Only the first non-empty sound is noted, the negative start value meaning none yet;
        // later sentences leave the time alone.
        if (firstSoundAt < 0 && !sound.isEmpty()) firstSoundAt = clock->nsecsElapsed() / 1e9;
    }
    void stop() override {}
    bool busy() const override { return false; }
    void setSpeed(int) override {}
    void setVolume(int) override {}
    void setTone(int) override {}
    void setHighTone(bool) override {}
    void setEcho(bool) override {}
    void setVoice(int) override {}
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir data;
    qputenv("KIVO_PROGRAM_FOLDER", data.path().toUtf8() + '/');

    const QString text = japaneseText(1024 * 1024);
    const QStringList patterns = SpeechTexts::kDefaultPatterns;
    Rounds ours, python;
    qsizetype sentences = 0;
    for (int round = 0; round < kRounds; ++round) {
        const double us = BenchRounds::Seconds([&] {
            const QStringList list = SpeechSentences::Split(text);
            // Adds up the sentences still non-empty after filtering, over all rounds; the report
            // divides by kRounds to get the count for one.
            for (const QString& s : list) sentences += SpeechSentences::GetExceptWord(patterns, s).size() > 0;
        });
        const double them = pythonSplit(text.toUtf8());
        // Catches both the -1 of a failed run and the 0 of unreadable output, which would
        // otherwise become the divisor of the ratio.
        if (them <= 0) {
            std::fprintf(stderr, "round %d: python3 failed\n", round + 1);
            return 1;
        }
        ours.add(us);
        python.add(them);
        std::printf("  round %d: ours %.4f s, python re.split %.4f s\n", round + 1, us, them);
    }
    const Rounds splitRatios = ours.over(python);
    std::printf("speech split: 1 MB Shift-JIS text, %lld sentences a round: ours %.4f s, python %.4f s\n",
                static_cast<long long>(sentences / kRounds), ours.median(), python.median());
    std::printf("speech split: median ratio %.2f over %d rounds, spread %.2f-%.2f  (goal <= 1.00)\n",
                splitRatios.median(), kRounds, splitRatios.min(), splitRatios.max());

    if (!EspeakVoice::Ready()) {
        std::fprintf(stderr, "eSpeak NG's Japanese voice is missing: no first-sound measure\n");
        return 1;
    }
    QString mail;
    for (int i = 1; i <= 20; ++i) mail += QStringLiteral("本日%1件目のお知らせを読み上げます。\r\n").arg(i);
    const QString first = SpeechSentences::Split(mail).first();
    Rounds toSound, alone;
    for (int round = 0; round < kRounds; ++round) {
        // A new engine each round starts again with no sound noted. Engine and clock are declared
        // before the form, so both outlive it.
        TimingEngine engine;
        QElapsedTimer clock;
        engine.clock = &clock;
        ZintForm form(nullptr, engine, {});
        // Started after the form is built, so its construction is not counted.
        clock.start();
        form.Speakstart(mail);
        // No event loop runs in between, so the first sound has to be made before Speakstart
        // returns.
        if (engine.firstSoundAt < 0) {
            std::fprintf(stderr, "round %d: no sound\n", round + 1);
            return 1;
        }
        // The same synthesis call on the first sentence alone. With a first sound at 0.060 s and
        // 0.050 s here, the round's ratio is 1.20, the excess being the reader's own work before
        // it speaks.
        const double floor = BenchRounds::Seconds([&] { EspeakVoice::Synthesize(first, {}); });
        toSound.add(engine.firstSoundAt);
        alone.add(floor);
        std::printf("  round %d: first sound %.4f s, first sentence alone %.4f s\n", round + 1, engine.firstSoundAt,
                    floor);
    }
    const Rounds soundRatios = toSound.over(alone);
    std::printf("speech first sound: a 20-sentence mail %.4f s, its first sentence alone %.4f s\n", toSound.median(),
                alone.median());
    std::printf("speech first sound: median ratio %.2f over %d rounds, spread %.2f-%.2f  (goal <= 1.50)\n",
                soundRatios.median(), kRounds, soundRatios.min(), soundRatios.max());
    return 0;
}
