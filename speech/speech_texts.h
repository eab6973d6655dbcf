// The speech reader's own texts: its window's tag, what it says for an empty
// text, its settings file and the words of the channel it understands.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace SpeechTexts {

inline const QString kTag = QStringLiteral("データ読み上げ");
// Spoken for an empty text or an empty sentence list.
inline const QString kNoData = QStringLiteral("データがありません。");
// Said once when nothing can be heard.
inline const QString kNoSoundOutput =
    QStringLiteral("音声の出力先が見つからないため、読み上げの声を出せません。\r\n"
                   "サウンド（PulseAudio または PipeWire）が動いているか確かめてください。");
// "000/000": the sentence position and the number of sentences.
inline const QString kNoPosition = QStringLiteral("000/000");

// Letters of the main program's lines, compared without case folding.
constexpr char16_t kLetterSpeak = u'S';
constexpr char16_t kLetterContinue = u'C';
constexpr char16_t kLetterQuit = u'Q';

// The settings file in the program folder, Shift-JIS with CR LF.
inline const QString kIniFile = QStringLiteral("zahotalk.ini");
inline const QString kSectionSettings = QStringLiteral("[設定]");
inline const QString kSectionExclude = QStringLiteral("[除外]");
constexpr QChar kCommentMark = u'#';
constexpr QChar kPatternMark = u':';
constexpr QChar kKeyValueMark = u'=';

inline const QString kKeyVoice = QStringLiteral("音声");
inline const QString kKeyVolume = QStringLiteral("ﾎﾞﾘｭｰﾑ");
inline const QString kKeySpeed = QStringLiteral("ｽﾋﾟｰﾄﾞ");
inline const QString kKeyTone = QStringLiteral("音色");
inline const QString kKeyEcho = QStringLiteral("ｴｺｰ");
inline const QString kKeyHighTone = QStringLiteral("ﾊｲﾄｰﾝ");
inline const QString kKeyAuto = QStringLiteral("自動");
inline const QString kKeyDetail = QStringLiteral("詳細設定");

// The keys of the settings section in their order, with the highest value
// each control takes and the value of a new file.
struct KeyRange {
    const QString* key;
    int maximum;
    int byDefault;
};
inline const KeyRange kKeys[] = {
    {&kKeyVoice, 3, 0},  {&kKeyVolume, 9, 7}, {&kKeySpeed, 9, 5},  {&kKeyTone, 4, 3},
    {&kKeyEcho, 1, 0},   {&kKeyHighTone, 1, 0}, {&kKeyAuto, 1, 0}, {&kKeyDetail, 1, 0},
};
// The exclusion patterns of a new file, without their colon: web addresses
// and the black circle are not read.
inline const QStringList kDefaultPatterns{QStringLiteral("http*html"), QStringLiteral("http*"),
                                          QStringLiteral("●")};

}  // namespace SpeechTexts
