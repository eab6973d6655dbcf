// A mail the provider refuses at its end, through the real KivoMail and
// KivoSock with aiosmtpd as the provider: the family is told the send error
// with the provider's reply, the mail waits in 送信 (neither lost nor filed), and only a run the
// provider answers "250" sends it, once. A member's client's mail with a
// line longer than SMTP carries goes as the client wrote it (the station
// folds no line of it) and is refused at every run; a mail the provider
// refuses once goes at the next run.
#include "proxy/send/send_texts.h"
#include "tests/proxy/send/station_send_road.h"

#include <gtest/gtest.h>

namespace {

using kivotest::kRoadWaitMs;

const QString kToldError = QStringLiteral("［example.jp］送信エラーです");

struct RefusalCase {
    const char* name;
    QByteArray body;
    bool refusedOnce;     // else at every run
    const char* refusal;  // the start of the provider's reply
};

class RefusedMailRoad : public kivotest::StationSendRoad, public ::testing::WithParamInterface<RefusalCase> {
protected:
    int told() { return int(main.standardError().count(kToldError)); }
    // A send asked for (again while a run still closes), and a run's end awaited.
    bool sendRun() {
        const int ends = runEnds;
        askForSend();
        asker.start();
        const bool ended = EventWait::until([&] { return runEnds > ends; }, kRoadWaitMs);
        asker.stop();
        return ended;
    }
};

TEST_P(RefusedMailRoad, TheFamilyIsToldAndTheMailWaitsUntilTheProviderTakesIt) {
    const RefusalCase& c = GetParam();
    const QString id = QStringLiteral("refused");
    ASSERT_NO_FATAL_FAILURE(putWaiting(id, "From: taro@example.jp\r\nTo: a@example.com\r\nSubject: refused\r\n\r\n" +
                                               c.body + "\r\n"));
    if (c.refusedOnce) peer.refuseOnce(c.body);
    main.keepStandardError();
    ASSERT_TRUE(start());

    ASSERT_TRUE(sendRun());
    ASSERT_TRUE(EventWait::until([&] { return told() >= 1; }, kRoadWaitMs)) << main.standardError().toStdString();
    EXPECT_TRUE(main.standardError().contains(kToldError + u'\n' + SendTexts::kProviderRefused.arg(QLatin1String(c.refusal))))
        << main.standardError().toStdString();
    EXPECT_GE(peer.begun(), 1) << "the mail was not offered";
    EXPECT_EQ(peer.received(), 0);
    EXPECT_TRUE(waiting(id));
    EXPECT_FALSE(filed(id));

    // The next run: a mail refused once goes, and only once.
    ASSERT_TRUE(sendRun());
    if (!c.refusedOnce) {
        ASSERT_TRUE(EventWait::until([&] { return told() >= 2; }, kRoadWaitMs)) << main.standardError().toStdString();
        EXPECT_EQ(peer.received(), 0);
        EXPECT_TRUE(waiting(id));
        EXPECT_FALSE(filed(id));
        return;
    }
    ASSERT_TRUE(EventWait::until([&] { return filed(id) && !waiting(id); }, kRoadWaitMs));
    EXPECT_EQ(peer.received(), 1);
    EXPECT_TRUE(peer.mail(1).contains(c.body));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedMailRoad,
    ::testing::Values(RefusalCase{"a_line_longer_than_smtp_carries", QByteArray(5000, 'x'), false, "500 Line too long"},
                      RefusalCase{"refused_once_at_its_end", "Refuse me once.", true, "554 5.3.4 refused this once"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
