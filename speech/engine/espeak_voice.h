// The Japanese voice of eSpeak NG, synthesising a text to sound samples. The
// voice cannot read kanji (it names them as Chinese letters), so the text is
// first given its kana pronunciation by MeCab's dictionary.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace EspeakVoice {

struct Settings {
    int voice = 0;   // 0 太郎, 1 花子, 2 ﾛﾎﾞ太郎, 3 ﾛﾎﾞ子
    int volume = 7;  // 0 to 9
    int speed = 5;   // 0 to 9
    int tone = 3;    // 0 to 4
    bool echo = false;
    bool highTone = false;
};

// Starts the synthesiser with its Japanese voice once; false when the
// library or the voice is missing.
bool Ready();
// Samples a second (mono, signed 16-bit little-endian).
int SampleRate();

// The text as the voice reads it: kanji words become their katakana
// pronunciation; words the dictionary does not know stay as they are. The
// text comes back unchanged where no dictionary is installed.
QString Readings(const QString& text);

// The samples of the text spoken with the settings; empty when the voice is
// not ready or the text has nothing to say. The voice stops early, giving
// what it made so far, once `cancelled` says so. One thread synthesises at
// a time.
QByteArray Synthesize(const QString& text, const Settings& settings,
                      const std::function<bool()>& cancelled = {});

}  // namespace EspeakVoice
