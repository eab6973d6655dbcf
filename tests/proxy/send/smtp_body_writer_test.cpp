// The mail as it goes out after DATA: sender and recipient headers rebuilt,
// recipients collected, every other byte kept, every line ended by CR LF.
#include "maillib/headers/header_build.h"
#include "proxy/send/smtp_body_writer.h"
#include "tests/proxy/send/send_fixture.h"

namespace {

// Runs whole mails through SmtpBodyWriter::Compose and compares both of its results, the body for
// DATA and the recipient list. Compose is handed the mail's bytes alone, so the accounts that
// decide the sender rewriting have to be in place beforehand.
class SmtpBodyWriterTest : public kivotest::SendStation {
protected:
    void SetUp() override {
        addAccount("0001", "taro", "example.jp");
        addAccount("0002", "hanako", "example.jp", 0, "0001");
        MainOptions::Current().standardAccount = "0001";
    }
};

TEST_F(SmtpBodyWriterTest, RewritesTheAddressHeadersAndKeepsTheRest) {
    // A mail with a From line gets a Reply-To put in front of it. The cases without From expect
    // none, so their bodies show what happens to the other headers alone.
    struct Case {
        const char* name;
        QByteArray mail;
        // The whole output, header and text together, so a lost blank line or a changed line end
        // fails the case too.
        QByteArray body;
        // Joined by commas without a space, in the order the mail's headers name them: a To of a
        // and b with a Cc of c gives a,b,c. It is empty when no header names a recipient, as in
        // the Reply-To case.
        QString recipients;
    } cases[] = {
        {"plain",
         "From: taro@example.jp\r\nTo: jiro@example.com\r\nSubject: hi\r\n\r\nbody\r\n",
         "Reply-To: taro@example.jp\r\nFrom: taro@example.jp\r\nTo: jiro@example.com\r\nSubject: hi\r\n\r\nbody\r\n",
         "jiro@example.com"},
        {"child account sends as its master",
         "From: hanako@example.jp\r\nTo: jiro@example.com\r\n\r\nx\r\n",
         "Reply-To: taro@example.jp\r\nFrom: taro@example.jp\r\nTo: jiro@example.com\r\n\r\nx\r\n",
         "jiro@example.com"},
        {"folded To of two addresses and a Cc",
         "To: a@example.com,\r\n b@example.com\r\nCc: c@example.com\r\nSubject: s\r\n\r\nx\r\n",
         "To: a@example.com,\r\n b@example.com\r\nCc: c@example.com\r\nSubject: s\r\n\r\nx\r\n",
         "a@example.com,b@example.com,c@example.com"},
        {"the first Reply-To and its folded line go, the second stays",
         "Reply-To: old@example.com,\r\n older@example.com\r\nSubject: s\r\nReply-To: kept@example.com\r\n\r\nx\r\n",
         "Subject: s\r\nReply-To: kept@example.com\r\n\r\nx\r\n", ""},
        {"Bcc joins the envelope only",
         "To: a@example.com\r\nBcc: hidden@example.com\r\nSubject: s\r\n\r\nx\r\n",
         "To: a@example.com\r\nSubject: s\r\n\r\nx\r\n", "a@example.com,hidden@example.com"},
        {"bare LF line ends become CR LF",
         "To: a@example.com\nSubject: s\n\nline 1\nline 2\n",
         "To: a@example.com\r\nSubject: s\r\n\r\nline 1\r\nline 2\r\n", "a@example.com"},
        {"no header end",
         "To: a@example.com\r\nSubject: s", "To: a@example.com\r\nSubject: s\r\n", "a@example.com"},
        {"a last line without line end gets one, a dot line stays",
         "To: a@example.com\r\n\r\n.\r\n..x\r\nend", "To: a@example.com\r\n\r\n.\r\n..x\r\nend\r\n",
         "a@example.com"},
        {"a header that ends in a lone CR", "To: a@example.com\r\n\r", "To: a@example.com\r\n\r\n", "a@example.com"},
        {"raw 8-bit header bytes are kept",
         "To: a@example.com\r\nSubject: \xe6\x97\xa5\xe6\x9c\xac \xff\xfe\r\n\r\nx\r\n",
         "To: a@example.com\r\nSubject: \xe6\x97\xa5\xe6\x9c\xac \xff\xfe\r\n\r\nx\r\n", "a@example.com"},
        {"encoded names that decode to a comma and a colon stay names",
         "To: =?UTF-8?Q?M=C3=BCller=2C_Hans?= <hans@example.org>, =?UTF-8?B?U2FsZXM6IEphcGFu?= <sales@example.org>"
         "\r\n\r\nx\r\n",
         "To: \"M?ller, Hans\" <hans@example.org>,\r\n \"Sales: Japan\" <sales@example.org>\r\n\r\nx\r\n",
         "\"M?ller, Hans\" <hans@example.org>,\"Sales: Japan\" <sales@example.org>"},
        {"a name folded from its address is one recipient",
         "Cc: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?=\r\n <yamada@example.jp>\r\n\r\nx\r\n",
         "Cc: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= <yamada@example.jp>\r\n\r\nx\r\n",
         "\"山田\" <yamada@example.jp>"},
        {"a group written in the header gives its members",
         "To: friends: a@example.com, b@example.com;\r\n\r\nx\r\n",
         "To: \"friends\":;\r\n\r\nx\r\n", "a@example.com,b@example.com"},
    };
    for (const Case& c : cases) {
        const SmtpBodyWriter::Composed out = SmtpBodyWriter::Compose(c.mail);
        // Compared as plain bytes, since the raw 8-bit case holds \xff\xfe, which is not valid
        // UTF-8. The case name goes with each failure because all cases share this one loop, and
        // EXPECT lets the later ones still run.
        EXPECT_EQ(out.body.toStdString(), c.body.toStdString()) << c.name;
        EXPECT_EQ(out.recipients, c.recipients) << c.name;
    }
}

TEST_F(SmtpBodyWriterTest, AVeryLongLineGoesThroughWhole) {
    const QByteArray line(100000, 'q');
    // The long run stands once as a header line, 100008 bytes with its "X-Long: ", and once as a
    // text line, so both halves of the mail are tried. With no From and every line already ended
    // by CR LF, nothing needs rewriting and the output must equal the input.
    const QByteArray mail = "To: a@example.com\r\nX-Long: " + line + "\r\n\r\n" + line + "\r\n";
    EXPECT_EQ(SmtpBodyWriter::Compose(mail).body, mail);
}

}  // namespace
