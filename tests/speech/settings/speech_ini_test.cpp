// The reader's settings file: the first start's file, reading, keys added
// where missing, and a rewrite that keeps the user's lines.
#include "speech/settings/speech_ini.h"

#include "platform/cp932.h"
#include "speech/speech_texts.h"

#include <gtest/gtest.h>

namespace {

// Reads settings files from bytes, asks for or sets values, and compares what written() gives
// back. SpeechIni keeps the lines with the bounds of its two sections, and asking for a value is
// more than a look: a missing key is added with 0, which moves the lines behind it. So the order
// of read(), value() or setValue() and written() decides the result. The texts are written in
// Japanese here and encoded as CP932, as the file is.
QByteArray sjis(const char16_t* text) { return Cp932::encode(QString::fromUtf16(text)); }

TEST(SpeechIni, TheDefaultFileByteForByte) {
    EXPECT_EQ(SpeechIni::DefaultFile(), sjis(u"[設定]\r\n音声=0\r\nﾎﾞﾘｭｰﾑ=7\r\nｽﾋﾟｰﾄﾞ=5\r\n音色=3\r\nｴｺｰ=0\r\n"
                                             u"ﾊｲﾄｰﾝ=0\r\n自動=0\r\n詳細設定=0\r\n[除外]\r\n:http*html\r\n:http*\r\n:●\r\n"));
    SpeechIni ini;
    ini.read(SpeechIni::DefaultFile());
    EXPECT_EQ(ini.written(), SpeechIni::DefaultFile()) << "read and written back unchanged";
    EXPECT_EQ(ini.IniSectionStart[0], 1);
    EXPECT_EQ(ini.IniSectionEnd[0], 8);
    EXPECT_EQ(ini.IniSectionStart[1], 10);
    EXPECT_EQ(ini.IniSectionEnd[1], 12);
    // The colon that marks a pattern line in the file is not part of the pattern.
    EXPECT_EQ(ini.patterns(), (QStringList{QStringLiteral("http*html"), QStringLiteral("http*"), QStringLiteral("●")}));
}

TEST(SpeechIni, RewriteKeepsCommentsDropsStrayLinesAndAddsMissingKeys) {
    const struct {
        const char* name;
        const char16_t* file;
        const char16_t* key;  // asked for, added with 0 when missing
        int value;
        const char16_t* rewritten;
    } cases[] = {
        {"comments stay where they stand, a line without = goes",
         u"# 読み上げの設定\r\n[設定]\r\n音声=1\r\n# 音量\r\nﾎﾞﾘｭｰﾑ=9\r\nおかしな行\r\n[除外]\r\n:署名*\r\n", u"音声", 1,
         u"# 読み上げの設定\r\n[設定]\r\n音声=1\r\n# 音量\r\nﾎﾞﾘｭｰﾑ=9\r\n[除外]\r\n:署名*\r\n"},
        {"a missing key is added after the section's last key",
         u"[設定]\r\n音声=0\r\nﾎﾞﾘｭｰﾑ=7\r\n[除外]\r\n:●\r\n", u"音色", 0,
         u"[設定]\r\n音声=0\r\nﾎﾞﾘｭｰﾑ=7\r\n音色=0\r\n[除外]\r\n:●\r\n"},
        {"lines before the first section and empty lines go; blanks are trimmed",
         u"前置き\r\n\r\n  [設定]  \r\n  音声=2  \r\n[除外]\r\n 違う行\r\n", u"音声", 2,
         u"[設定]\r\n音声=2\r\n[除外]\r\n"},
        {"a value reads as the number at its start, a fraction rounded",
         u"[設定]\r\nｽﾋﾟｰﾄﾞ= 6.6回\r\n", u"ｽﾋﾟｰﾄﾞ", 7, u"[設定]\r\nｽﾋﾟｰﾄﾞ=7\r\n"},
        {"no number reads as 0", u"[設定]\r\nｽﾋﾟｰﾄﾞ=速い\r\n", u"ｽﾋﾟｰﾄﾞ", 0, u"[設定]\r\nｽﾋﾟｰﾄﾞ=0\r\n"},
        {"a section without entries takes the key after its line",
         u"[設定]\r\n[除外]\r\n:●\r\n", u"音声", 0, u"[設定]\r\n音声=0\r\n[除外]\r\n:●\r\n"},
        {"a file without the section gets one", u"# 空\r\n", u"音声", 0, u"# 空\r\n[設定]\r\n音声=0\r\n"},
        {"a section line may appear again", u"[除外]\r\n:a\r\n[設定]\r\n音声=3\r\n[除外]\r\n:b\r\n", u"音色", 0,
         u"[除外]\r\n:a\r\n[設定]\r\n音声=3\r\n音色=0\r\n[除外]\r\n:b\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpeechIni ini;
        ini.read(sjis(c.file));
        // Has to come before written(), because asking is what adds the missing key. It also
        // settles the value: 6.6回 reads as 7 and the file then says 7.
        EXPECT_EQ(ini.value(QString::fromUtf16(c.key)), c.value);
        EXPECT_EQ(Cp932::decode(ini.written()), QString::fromUtf16(c.rewritten));
    }
}

TEST(SpeechIni, AnAddedKeyMovesTheLaterSection) {
    SpeechIni ini;
    ini.read(sjis(u"[設定]\r\n音声=1\r\n[除外]\r\n:a\r\n:b\r\n"));
    ASSERT_EQ(ini.IniSectionStart[1], 3);
    EXPECT_EQ(ini.searchinitpos(SpeechIni::kSettings, SpeechTexts::kKeyEcho), 2);
    EXPECT_EQ(ini.IniSectionEnd[0], 2);
    EXPECT_EQ(ini.IniSectionStart[1], 4);
    EXPECT_EQ(ini.IniSectionEnd[1], 5);
    EXPECT_EQ(ini.searchinitpos(SpeechIni::kExclude, QStringLiteral("b")), 5) << "found, not added again";
    // The key was added with 0 above; this sets the value on that line and adds no second one.
    ini.setValue(SpeechTexts::kKeyEcho, 1);
    EXPECT_EQ(Cp932::decode(ini.written()),
              QString::fromUtf16(u"[設定]\r\n音声=1\r\nｴｺｰ=1\r\n[除外]\r\n:a\r\n:b\r\n"));
}

}  // namespace
