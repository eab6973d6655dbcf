// Decoding compared with the tools people trust for Japanese mail: nkf and
// Python's email package. The fixture mails are made at test time by
// fixtures/make_fixtures.py; a tool that is not installed skips its
// comparison, one that fails fails it.
#include "foundation/text/mime_word_decode.h"
#include "maillib/msg_string.h"
#include "platform/cp932.h"
#include "tests/support/outside_tool.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

QString fixtureScript() { return QStringLiteral(KIVO_SOURCE_DIR "/tests/maillib/fixtures/make_fixtures.py"); }

// Turns the manifest's coding names into MailBodyDecode's codes; any other name gives 0, so the
// body is judged by its bytes.
int transferCodeOf(const QString& encoding) {
    if (encoding == u"base64") return 64;
    if (encoding == u"quoted-printable") return 9;
    return 0;
}

QString withoutCr(QString text) { return text.remove(u'\r'); }

// The fixture mails are made once for the whole suite and then only read. manifest.json tells the
// tests what to expect, and the files beside it hold the mails and payloads, found by name and
// suffix.
class OutsideTools : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        // Nothing is reported here: manifest_ stays empty, and SetUp decides for each test whether
        // that is a skip or a failure.
        if (!kivotest::ToolInstalled(QStringLiteral("python3"))) return;
        if (kivotest::RunTool(QStringLiteral("python3"), {fixtureScript(), dir_->path()}, {}, &failure_)) {
            QFile file(dir_->filePath(QStringLiteral("manifest.json")));
            if (file.open(QIODevice::ReadOnly)) manifest_ = QJsonDocument::fromJson(file.readAll()).object();
        }
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir also removes the folder with its fixtures.
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        // This has to come first: without python3 the manifest is empty too, and the check below
        // would fail where a skip is meant.
        KIVO_SKIP_WITHOUT_TOOL("python3");
        ASSERT_FALSE(manifest_.isEmpty()) << "python3 made no fixture mails: " << failure_.toStdString();
    }
    static QByteArray fixture(const QString& name, const char* suffix) {
        QFile file(dir_->filePath(name + QLatin1String(suffix)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline QJsonObject manifest_;
    static inline QString failure_;
};

TEST_F(OutsideTools, BodiesDecodeToTheTextPythonReads) {
    const QJsonArray bodies = manifest_.value(u"bodies").toArray();
    ASSERT_FALSE(bodies.isEmpty());
    for (const QJsonValue& value : bodies) {
        const QJsonObject body = value.toObject();
        const QString name = body.value(u"name").toString();
        const QByteArray mail = fixture(name, ".eml");
        const qsizetype split = mail.indexOf("\r\n\r\n");
        // Fails also when the mail could not be read, since fixture then returns no bytes and
        // indexOf gives -1.
        ASSERT_GT(split, 0) << qPrintable(name);
        QByteArray text;
        // No charset name is passed on, so it has to be told from the bytes. The 4 steps over the
        // two CRLFs that end the header.
        EXPECT_EQ(MsgString::MailBodyDecode(text, QByteArrayView(mail).sliced(split + 4),
                                            transferCodeOf(body.value(u"transfer").toString())),
                  -1)
            << qPrintable(name);
        // Decoding leaves CRLF line ends, so the CRs are dropped on our side; the manifest's text
        // is compared as it stands.
        EXPECT_EQ(withoutCr(Cp932::decode(text)), body.value(u"text").toString()) << qPrintable(name);
    }
}

TEST_F(OutsideTools, CharsetConversionsAgreeWithNkf) {
    KIVO_SKIP_WITHOUT_TOOL("nkf");
    for (const QJsonValue& value : manifest_.value(u"bodies").toArray()) {
        const QString name = value.toObject().value(u"name").toString();
        const QByteArray payload = fixture(name, ".payload");
        // nkf guesses the charset as we do; -x keeps half-width kana.
        const std::optional<QByteArray> nkf = kivotest::RunTool(QStringLiteral("nkf"), {"--oc=CP932", "-x"}, payload);
        ASSERT_TRUE(nkf.has_value()) << qPrintable(name);
        QByteArray ours;
        MsgString::MailBodyDecode(ours, payload, 0);
        // Both sides lose their CRs, since nkf isn't told here which line ends to write.
        EXPECT_EQ(withoutCr(Cp932::decode(ours)), withoutCr(Cp932::decode(*nkf))) << qPrintable(name);
    }
}

TEST_F(OutsideTools, HeaderWordsDecodeAsPythonDecodesThem) {
    const QJsonArray headers = manifest_.value(u"headers").toArray();
    ASSERT_FALSE(headers.isEmpty());
    for (const QJsonValue& value : headers) {
        const QJsonObject header = value.toObject();
        EXPECT_EQ(BaseModule::MimeWordDecode(header.value(u"raw").toString()), header.value(u"text").toString())
            << qPrintable(header.value(u"name").toString());
    }
}

// Python's ISO-2022-JP reads JIS X 0208 only: NEC row 13, which our words
// carry unchanged, is left out here.
TEST_F(OutsideTools, WordsWeEncodePythonDecodesToTheOriginal) {
    const QStringList texts = {QStringLiteral("日本語の件名"), QStringLiteral("Re: 会議の予定（第２回）"),
                               QStringLiteral("Plain ASCII name"), QStringLiteral("全角カタカナ・ＡＢＣ"),
                               QStringLiteral("記号～－∥￠￡￢")};
    QByteArray lines;
    // One word to a line, so that the script's answer can be matched to texts by position.
    for (const QString& text : texts) lines += MsgString::MimeWordEncBytes(text) + '\n';
    const std::optional<QByteArray> decoded =
        kivotest::RunTool(QStringLiteral("python3"), {fixtureScript(), QStringLiteral("--decode-headers")}, lines);
    ASSERT_TRUE(decoded.has_value());
    const QStringList got = QString::fromUtf8(*decoded).split(u'\n');
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Stops before got[i] would run past the end when fewer lines came back. An extra empty
        // one after the last line end does no harm.
        ASSERT_LT(i, got.size());
        // Python reads JIS 0x2141 as U+301C where CP932 has U+FF5E: compare as CP932.
        EXPECT_EQ(Cp932::decode(Cp932::encode(got[i])), texts[i]) << qPrintable(QString::fromLatin1(lines.split('\n')[i]));
    }
}

// ISO-2022-JP has no half-width katakana: in words and in text they go as
// their full-width forms, marks joined, which Python's email and glibc's
// iconv read.
TEST_F(OutsideTools, HalfWidthKatakanaGoAsTheirFullWidthForms) {
    KIVO_SKIP_WITHOUT_TOOL("iconv");
    // In ｶﾞ the kana and its mark are two characters that become the one ガ, and ｳﾞ becomes ヴ. JIS
    // X 0208 has no such joined form for ワ, so there the mark stays as a separate ゛.
    const struct {
        QString typed;
        QString read;
    } cases[] = {
        {QStringLiteral("ﾀｲﾄﾙ　： 週末の予定"), QStringLiteral("タイトル　： 週末の予定")},
        {QStringLiteral("ﾊﾝｶｸｶﾀｶﾅ｡"), QStringLiteral("ハンカクカタカナ。")},
        {QStringLiteral("ｶﾞｲﾄﾞ ﾊﾟｰﾃｨｰ ｳﾞｨｰﾅｽ ﾜﾞ"), QStringLiteral("ガイド パーティー ヴィーナス ワ゛")},
    };
    QByteArray words, text, expected;
    for (const auto& c : cases) {
        words += MsgString::MimeWordEncBytes(c.typed) + '\n';
        // The line end goes in before the conversion, so the texts joined here still come out of
        // iconv one to a line.
        text += MsgString::JisTextChgBytes(c.typed + QStringLiteral("\n"));
        expected += c.read.toUtf8() + '\n';
    }
    EXPECT_FALSE(words.contains("\x1b(I") || text.contains("\x1b(I"));
    const std::optional<QByteArray> decoded =
        kivotest::RunTool(QStringLiteral("python3"), {fixtureScript(), QStringLiteral("--decode-headers")}, words);
    ASSERT_TRUE(decoded.has_value());
    // Trimmed, so line ends at the close of the script's output don't count; iconv's output below
    // has to match to the byte.
    EXPECT_EQ(QString::fromUtf8(*decoded).trimmed(), QString::fromUtf8(expected).trimmed());
    const std::optional<QByteArray> read =
        kivotest::RunTool(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("ISO-2022-JP"),
                                                    QStringLiteral("-t"), QStringLiteral("UTF-8")},
                          text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, expected);
}

}  // namespace
