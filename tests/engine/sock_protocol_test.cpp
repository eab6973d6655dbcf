// Reading and writing engine lines.
#include "foundation/channel/sock_protocol.h"

#include <gtest/gtest.h>

namespace {

using namespace SockProtocol;

// One answer word and the verb each reader must take from it. The two readers differ on purpose:
// "GETTop" is GETTop to UidlChkVerb but GET to MailChkVerb, so one expected column would not do.
struct VerbCase {
    const char* word;
    FetchVerb uidl;
    FetchVerb mail;
};

class FetchVerbTest : public ::testing::TestWithParam<VerbCase> {};

TEST_P(FetchVerbTest, AnswersReadTheirWordByPrefix) {
    EXPECT_EQ(UidlChkVerb(QString::fromLatin1(GetParam().word)), GetParam().uidl);
    EXPECT_EQ(MailChkVerb(QString::fromLatin1(GetParam().word)), GetParam().mail);
}

// "GET" is also the start of "GETandDEL" and "GETTop", so a reader that tried it first would lose
// the longer verbs. Letter case does not count. An empty or unknown word falls back to GETTop in
// one reader and to HORYU in the other.
INSTANTIATE_TEST_SUITE_P(Cases, FetchVerbTest,
                         ::testing::Values(VerbCase{"GET", GET, GET}, VerbCase{"GETandDEL", GETandDEL, GETandDEL},
                                           VerbCase{"getanddel", GETandDEL, GETandDEL},
                                           VerbCase{"GETTop", GETTop, GET}, VerbCase{"HORYU", HORYU, HORYU},
                                           VerbCase{"DEL", DEL, DEL}, VerbCase{"", GETTop, HORYU},
                                           VerbCase{"SKIP", GETTop, HORYU}));

// The name becomes part of the gtest name, so it must be unique and hold only letters, digits and
// underscores.
struct MaskCase {
    const char* name;
    QString line;
    QString logged;
};

class PasswordMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PasswordMaskTest, LoggedCopyShowsAsterisks) {
    EXPECT_EQ(PasswordMasked(GetParam().line), GetParam().logged);
}

// Fields count from 0: in the CPOP3 line "taro" is field 8 and "pw" field 9. An empty password
// stays empty, so the log still tells that none was given. The APOP command also loses its line
// end.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordMaskTest,
    ::testing::Values(
        MaskCase{"cpop3_field_9", "CPOP3\t7\t110\t/w/\t3\t\t0001\th\ttaro\tpw\tlogin", "CPOP3\t7\t110\t/w/\t3\t\t0001\th\ttaro\t****\tlogin"},
        MaskCase{"csmtp_field_9", "CSMTP\t7\t25\t/w/\t0\t12\t0002\th\tu\tp\t", "CSMTP\t7\t25\t/w/\t0\t12\t0002\th\tu\t****\t"},
        MaskCase{"empty_password_stays", "CPOP3\t7\t110\t/w/\t3\t\t0001\th\ttaro\t\t", "CPOP3\t7\t110\t/w/\t3\t\t0001\th\ttaro\t\t"},
        MaskCase{"userchk_field_3", "UserChk\t4\tjiro\thimitsu", "UserChk\t4\tjiro\t****"},
        MaskCase{"userchk_any_case", "userchk\t4\tjiro\thimitsu", "userchk\t4\tjiro\t****"},
        MaskCase{"pass_command", "PASS himitsu", "PASS ****"},
        MaskCase{"apopchk_digest", "APOPChk\t4\tjiro\t<1.2@localhost>\tc4c9334bac560ecc979e58001b3e22fb",
                 "APOPChk\t4\tjiro\t<1.2@localhost>\t****"},
        MaskCase{"apop_command", "APOP jiro c4c9334bac560ecc979e58001b3e22fb\r\n", "APOP jiro ****"},
        MaskCase{"apop_command_lower_case", "apop jiro c4c9", "apop jiro ****"},
        MaskCase{"companion_record_untouched", "Mail\tf\t1\ts\t0\to\tt\tfr\tx\t1", "Mail\tf\t1\ts\t0\to\tt\tfr\tx\t1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Fourteen letters give twelve fields: the eleven tabs after "a" to "k" split, the last two stay
// as text.
TEST(EngineLineTest, SplitKeepsFurtherTabsInTheTwelfthField) {
    const QStringList f = SplitLine(QStringLiteral("a\tb\tc\td\te\tf\tg\th\ti\tj\tk\tl\tm\tn"));
    ASSERT_EQ(f.size(), 12);
    EXPECT_EQ(f[11], QStringLiteral("l\tm\tn"));
}

// A tab or line end left inside a field would shift or cut the fields behind it. Each such
// character, NUL too, becomes one blank, so "u\r\n" ends in two. Empty fields keep their place.
TEST(EngineLineTest, AFieldBreakInsideAFieldBecomesABlank) {
    EXPECT_EQ(Line({"RECVNote", "1", "a@b\t/x/y", "/w/SSM1.TMP"}), QStringLiteral("RECVNote\t1\ta@b /x/y\t/w/SSM1.TMP"));
    EXPECT_EQ(Line({"UserChk", "2", "u\r\n", QStringLiteral("p") + QChar(0) + "q"}), QStringLiteral("UserChk\t2\tu  \tp q"));
    EXPECT_EQ(Line({"RenewReq", "3"}), QStringLiteral("RenewReq\t3"));
    EXPECT_EQ(Line({"", ""}), QStringLiteral("\t"));
}

// A failed start reports -1 whatever count was passed, here 5. ReRise leaves out trailing fields
// not given, but keeps an empty one when "::1" follows it.
TEST(EngineLineTest, ReportsHaveTheirFields) {
    EXPECT_EQ(EngineActiveLine(), QStringLiteral("Active\t3"));
    EXPECT_EQ(StartReport("SPOP3", true, 2, ""), QStringLiteral("SPOP3\tOK\t2\t\t0"));
    EXPECT_EQ(StartReport("CPOP3", false, 5, "0001"), QStringLiteral("CPOP3\tNG\t-1\t0001\t32768"));
    EXPECT_EQ(EndReport("CPOP3", 0, "0001", 4105), QStringLiteral("CPOP3\tSingleEnd\t0\t0001\t4105"));
    EXPECT_EQ(ReRiseLine("SSMTP", 3, 25), QStringLiteral("ReRise\tSSMTP\t3\t25"));
    EXPECT_EQ(ReRiseLine("SSMTP", 3, 25, "", "::1"), QStringLiteral("ReRise\tSSMTP\t3\t25\t\t::1"));
    EXPECT_EQ(EndReport("CPOP3", 0, "00\t01", 0), QStringLiteral("CPOP3\tSingleEnd\t0\t00 01\t0"));
    // A refusing reply in one field, its lines joined, cut to a line the main program takes.
    EXPECT_EQ(EndReport("CSMTP", 1, "0001", 32768, "550-no\r\n550 such\tuser\r\n"),
              QStringLiteral("CSMTP\tSingleEnd\t1\t0001\t32768\t550-no 550 such user"));
    // The limit counts the refusal text alone; the fields before it come on top.
    EXPECT_EQ(EndReport("CSMTP", 1, "0001", 32768, QString(70000, u'x')).size(),
              QStringLiteral("CSMTP\tSingleEnd\t1\t0001\t32768\t").size() + kRefusalMaxChars);
}

}  // namespace
