/*
 * Checks how the addresses of a mail are gathered for SMTP: Bcc fields are cut out of the header
 * while their addresses are returned, address lists are merged without repeats, and a list goes to
 * a recipient file and back. The mail is changed in place, so the header cases check both the
 * returned list and the text that is left.
 */
#include "proxy/local_servers/smtp_envelope.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(SmtpEnvelopeTest, BlindCopiesLeaveTheHeaderAndTheirAddressesAreKept) {
    struct Case {
        const char* mail;
        const char* left;
        QStringList addresses;
    };
    // The rows cover a Bcc line in the body, which stays; a folded field, which goes with its
    // continuation line; bare LF line ends with a repeated field; an empty group, which yields no
    // address; a group of two; the look-alikes X-Bcc and Bccx, which stay; and a header that stops
    // without a line break.
    const Case cases[] = {
        {"From: a@x\r\nBcc: b@y\r\nTo: c@z\r\n\r\nBcc: body@w\r\n", "From: a@x\r\nTo: c@z\r\n\r\nBcc: body@w\r\n",
         {"b@y"}},
        {"From: a@x\r\nBCC: \"B\" <b@y>,\r\n\td@y\r\nSubject: s\r\n\r\nx\r\n", "From: a@x\r\nSubject: s\r\n\r\nx\r\n",
         {"b@y", "d@y"}},
        {"bcc: b@y\nbcc: e@y\nTo: c@z\n\nx\n", "To: c@z\n\nx\n", {"b@y", "e@y"}},
        {"To: c@z\r\nBcc: undisclosed-recipients:;\r\n\r\nx", "To: c@z\r\n\r\nx", {}},
        {"To: c@z\r\nBcc: team: f@y, g@y;\r\n\r\nx", "To: c@z\r\n\r\nx", {"f@y", "g@y"}},
        {"To: c@z\r\nX-Bcc: b@y\r\nBccx: no\r\n\r\n", "To: c@z\r\nX-Bcc: b@y\r\nBccx: no\r\n\r\n", {}},
        {"From: a@x\r\nBcc: b@y", "From: a@x\r\n", {"b@y"}},
    };
    for (const Case& c : cases) {
        QByteArray mail(c.mail);
        EXPECT_EQ(SmtpEnvelope::TakeBccAddresses(mail), c.addresses) << c.mail;
        EXPECT_EQ(mail, QByteArray(c.left)) << c.mail;
    }
}

TEST(SmtpEnvelopeTest, ManyBlindCopiesLeaveAndTheRestKeepsItsOrder) {
    constexpr int kFields = 20000;
    QByteArray mail = "From: a@x\r\n";
    QByteArray left = mail;
    QStringList expected;
    for (int i = 0; i < kFields; ++i) {
        mail += "Bcc: u" + QByteArray::number(i) + "@example.org\r\n";
        // 10000 kept fields stand among the 20000 removed ones, so a removal that takes a
        // neighbour or disturbs the order shows.
        if (i % 2 == 0) {
            mail += "X-Seen: " + QByteArray::number(i) + "\r\n";
            left += "X-Seen: " + QByteArray::number(i) + "\r\n";
        }
        expected << QStringLiteral("u%1@example.org").arg(i);
    }
    // The blank line ends the header, so this Bcc is body text and stays.
    mail += "\r\nBcc: body@w\r\n";
    left += "\r\nBcc: body@w\r\n";
    EXPECT_EQ(SmtpEnvelope::TakeBccAddresses(mail), expected);
    EXPECT_EQ(mail, left);
}

TEST(SmtpEnvelopeTest, AnEnvelopeOfManyRecipientsMergesInOnePass) {
    // A hundred thousand addresses, each met again: looking each one up in
    // the list so far took half a minute.
    constexpr int kAddresses = 100000;
    QStringList envelope;
    for (int i = 0; i < kAddresses; ++i)
        envelope << QLatin1Char('u') + QString::number(i) + QLatin1String("@example.org");
    QStringList blind = envelope;
    // Differs from the envelope's entry in case alone and must count as a repeat: 100001 addresses
    // come out.
    blind[7] = blind[7].toUpper();
    blind << QStringLiteral("new@example.org");
    EXPECT_EQ(SmtpEnvelope::Merge(envelope, blind), envelope + QStringList{QStringLiteral("new@example.org")});
}

TEST(SmtpEnvelopeTest, RecipientFilesRoundTripAndMergeWithoutRepeats) {
    kivotest::TempProgramFolder folder;
    const QString path = folder.file("x.rcpt");
    ASSERT_TRUE(SmtpEnvelope::WriteRecipients(path, {"a@x", "b@y"}));
    EXPECT_EQ(folder.get("x.rcpt"), QByteArray("a@x\r\nb@y\r\n"));
    EXPECT_EQ(SmtpEnvelope::ReadRecipients(path), (QStringList{"a@x", "b@y"}));
    EXPECT_TRUE(SmtpEnvelope::ReadRecipients(folder.file("missing.rcpt")).isEmpty());
    // The first list's spelling wins: b@y stays and B@Y is dropped.
    EXPECT_EQ(SmtpEnvelope::Merge({"a@x", "b@y"}, {"B@Y", "c@z"}), (QStringList{"a@x", "b@y", "c@z"}));
}

}  // namespace
