// The real Japanese voice: a sample mail is synthesised to a WAV file whose
// length sox reads back, and the voice settings change the sound.
#include "speech/engine/espeak_voice.h"

#include "speech/sentences/sentence_split.h"

#include <gtest/gtest.h>

#include "tests/support/outside_tool.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

QString S(const char16_t* text) { return QString::fromUtf16(text); }

const QString kMail = S(u"山田様\r\nいつもお世話になっております。\r\n明日の会議は午後三時から第二会議室で行います。\r\n"
                        u"資料は前日までにお送りします。\r\nよろしくお願いいたします。\r\n");

// Puts a 44-byte WAV header before raw 16-bit mono samples. The numbers are written little-endian,
// as the format demands, whatever the machine's own byte order.
QByteArray wavOf(const QByteArray& pcm, int rate) {
    QByteArray wav("RIFF");
    auto put32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto put16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    // The RIFF size leaves out its own eight bytes: 4 for WAVE, 24 for the format chunk and 8 for
    // the data chunk's head make 36, plus the samples.
    put32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(quint32(rate));
    // Bytes per second: one channel of two bytes per sample, so a rate of 22050 would give 44100.
    put32(quint32(rate * 2));
    // Bytes per sample frame, followed by the bits per sample.
    put16(2);
    put16(16);
    wav.append("data");
    put32(quint32(pcm.size()));
    return wav + pcm;
}

// Two bytes make one mono sample, so 44100 bytes at a rate of 22050 would last one second.
double seconds(const QByteArray& pcm) { return double(pcm.size()) / 2.0 / EspeakVoice::SampleRate(); }

class EspeakVoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EspeakVoice::Ready()) GTEST_SKIP() << "eSpeak NG or its Japanese voice is not installed";
    }
};

TEST_F(EspeakVoiceTest, KanjiAreGivenTheirReadingsBeforeTheVoiceSpeaks) {
    const QString reading = EspeakVoice::Readings(S(u"今日は晴れです。"));
    // Text that comes back unchanged is taken to mean there is no dictionary, and the test is
    // skipped rather than failed.
    if (reading == S(u"今日は晴れです。")) GTEST_SKIP() << "MeCab's dictionary is not installed";
    // The particle は must come out as ワ, the way it is spoken, while the one inside 晴れ stays ハ.
    EXPECT_EQ(reading, S(u"キョーワハレデス。"));
    EXPECT_EQ(EspeakVoice::Readings(S(u"ABC と abc@example.jp")), S(u"ABC ト abc@example.jp"))
        << "words the dictionary does not know, and blanks, stay";
    // Read as kana the sentence is short; read as kanji names it would take
    // seconds.
    const QByteArray pcm = EspeakVoice::Synthesize(S(u"今日は晴れです。"), {});
    EXPECT_GT(seconds(pcm), 0.4);
    EXPECT_LT(seconds(pcm), 2.0);
}

TEST_F(EspeakVoiceTest, ASampleMailIsSynthesisedToAWavOfAPlausibleLength) {
    QByteArray pcm;
    // The mail is spoken sentence by sentence and the samples are joined end to end, which works
    // because they carry no header yet.
    for (const QString& sentence : SpeechSentences::Split(kMail)) pcm += EspeakVoice::Synthesize(sentence, {});
    // About 80 kana read at a calm pace: several seconds, not a minute.
    EXPECT_GT(seconds(pcm), 4.0);
    EXPECT_LT(seconds(pcm), 25.0);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mail.wav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wavOf(pcm, EspeakVoice::SampleRate()));
    // Closing writes out what is still buffered, so soxi sees the complete file.
    file.close();
    // Stands after the length checks, so those still run on a machine without soxi.
    KIVO_SKIP_WITHOUT_TOOL("soxi");
    const auto length = kivotest::RunTool(QStringLiteral("soxi"), {QStringLiteral("-D"), path});
    ASSERT_TRUE(length);
    EXPECT_NEAR(QString::fromLatin1(*length).trimmed().toDouble(), seconds(pcm), 0.01) << "the file holds the whole sound";
}

TEST_F(EspeakVoiceTest, TheSettingsChangeTheSound) {
    const QString text = S(u"メールが届きました。");
    const QByteArray plain = EspeakVoice::Synthesize(text, {});
    ASSERT_FALSE(plain.isEmpty());
    // Each row departs in one field from 0, 7, 5, 3, false, false, so a failure names the setting
    // that had no effect.
    const struct {
        const char* name;
        EspeakVoice::Settings settings;
    } cases[] = {
        {"voice", {1, 7, 5, 3, false, false}},
        {"volume", {0, 3, 5, 3, false, false}},
        {"speed", {0, 7, 9, 3, false, false}},
        {"tone", {0, 7, 5, 0, false, false}},
        {"echo", {0, 7, 5, 3, true, false}},
        {"high tone", {0, 7, 5, 3, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(EspeakVoice::Synthesize(text, c.settings), plain);
    }
    // The third number is the speed: 9 must shorten the sentence and 0 lengthen it, which shows
    // the direction and not merely a difference.
    EXPECT_LT(seconds(EspeakVoice::Synthesize(text, {0, 7, 9, 3, false, false})), seconds(plain)) << "faster is shorter";
    EXPECT_GT(seconds(EspeakVoice::Synthesize(text, {0, 7, 0, 3, false, false})), seconds(plain)) << "slower is longer";
}

}  // namespace
