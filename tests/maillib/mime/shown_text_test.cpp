// The text a mail shows, for the body search: decoded from base64 and
// quoted-printable, HTML without markup, every text part, no attachment.
#include "maillib/mime/shown_text.h"

#include "foundation/tables/table.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace {

QByteArray Base64Of(const char* utf8) { return QByteArray(utf8).toBase64(); }

// ShownText returns CP932 text whatever charset the parts came in. Two cases put tags inside the
// word: "駅で<b>会い</b>" holds it only if the markup goes without leaving a gap. The attachment
// carries the same word under a text file's name, yet must stay out. A header with no blank line
// after it gives none of its own words as text.
TEST(ShownText, TextPartsDecodedHtmlWithoutMarkupAttachmentsLeftOut) {
    const QByteArray word = Cp932::encode(QStringLiteral("駅で会い"));
    struct Case {
        const char* what;
        QByteArray mail;
        bool holdsWord;
    };
    const Case cases[] = {
        {"base64 UTF-8",
         "Subject: a\r\nContent-Type: text/plain; charset=\"utf-8\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
             Base64Of("明日は駅で会いましょう") + "\r\n",
         true},
        {"base64 UTF-8, LF line ends",
         "Subject: a\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\n" +
             Base64Of("明日は駅で会いましょう") + "\n",
         true},
        {"quoted-printable HTML, the word marked up",
         "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
         "<p>=E9=A7=85=E3=81=A7<b>=E4=BC=9A=E3=81=84</b></p>\r\n",
         true},
        {"the HTML part of an alternative",
         "Content-Type: multipart/alternative; boundary=\"b\"\r\n\r\n--b\r\n"
         "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\nplain\r\n--b\r\n"
         "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
             Base64Of("<div>駅で<i>会い</i></div>") + "\r\n--b--\r\n",
         true},
        {"the word only in an attachment",
         "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
         "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\nplain\r\n--b\r\n"
         "Content-Type: application/octet-stream; name=\"a.txt\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
             Base64Of("駅で会い") + "\r\n--b--\r\n",
         false},
        {"a header that never ends", "Content-Type: text/plain\r\nSubject: 駅で会い", false},
    };
    // One table serves every call. The two cases without the word come after cases that had it, so
    // parts kept from an earlier mail would make them fail.
    Table parts;
    for (const Case& c : cases) {
        const QByteArray shown = MailEasyOutModule::ShownText(c.mail, parts);
        EXPECT_EQ(shown.contains(word), c.holdsWord) << c.what << ": " << Cp932::decode(shown).toStdString();
    }
    // Both parts of an alternative, the plain one first.
    const QByteArray shown = MailEasyOutModule::ShownText(cases[3].mail, parts);
    // The index 3 above picks the alternative with a plain and an HTML part; it has to move along
    // if a case is added before that one.
    EXPECT_TRUE(shown.startsWith("plain")) << shown.toStdString();
}

}  // namespace
