// Text parts that name no transfer coding are shown as they stand unless
// their bytes are plainly quoted-printable; the text file must be what nkf
// makes of the same body.
#include "tests/maillib/mime/opened_mail.h"
#include "tests/support/outside_tool.h"

#include <gtest/gtest.h>

namespace {

struct SevenBitCase {
    const char* name;
    QByteArray body;
    bool quoted;  // really quoted-printable: nkf is told to decode it
};

TEST(SevenBitText, ShownAsNkfReadsIt) {
    KIVO_SKIP_WITHOUT_TOOL("nkf");
    const QByteArray jisNews = "\x1b$B?7=i>&IJ$N$*CN$i$;\x1b(B\r\n";  // 新商品のお知らせ
    const SevenBitCase cases[] = {
        {"links in a JIS newsletter",
         jisNews + "http://shop.example.jp/view.php?id=12345\r\nhttp://shop.example.jp/?c=AB12&p=7F\r\n", false},
        {"HTML attributes", "<img src=\"a.gif\" width=100 height=50><td align=center>\r\n", false},
        {"PGP-signed text",
         "-----BEGIN PGP SIGNED MESSAGE-----\r\nHash: SHA256\r\n\r\nsee you\r\n"
         "-----BEGIN PGP SIGNATURE-----\r\n\r\niQEzBAEBCAAdFiEEq3mN0aLx2Ck5lR7z0S4gQ2C8Y9wFAmV4s1AACgkQ0S4gQ2C8\r\n"
         "Y9x2Fgf/aB3c=\r\n=AB12\r\n-----END PGP SIGNATURE-----\r\n",
         false},
        {"equation at a line end", "1 + 2 =\r\n3\r\n", false},
        {"base64 pasted into text", "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9w\r\ncXI=\r\n", false},
        {"undeclared quoted-printable JIS", "=1B$B?7=3Di>&IJ=1B(B\r\n", true},
    };
    const QByteArray head = "From: shop@example.jp\r\nTo: hanako@example.jp\r\nSubject: news\r\n"
                            "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\n";
    for (const SevenBitCase& c : cases) {
        kivotest::TempProgramFolder folder;
        const mimetest::OpenedMail opened = mimetest::OpenMail(folder, head + c.body);
        ASSERT_EQ(opened.result, -1) << c.name;
        QStringList args = {QStringLiteral("--oc=CP932"), QStringLiteral("-x"), QStringLiteral("-Lw")};
        if (c.quoted) args << QStringLiteral("-mQ");
        const std::optional<QByteArray> expected = kivotest::RunTool(QStringLiteral("nkf"), args, c.body);
        ASSERT_TRUE(expected.has_value()) << c.name;
        EXPECT_EQ(opened.txt, *expected) << c.name;
    }
}

}  // namespace
