/*
 * Checks how proxy options travel between the settings store and a ProxyOptions value. Tests put
 * raw text under a key, read it through ProxyOptionStore and compare the fields, or save a value
 * and look at the stored text. The store is shared by the tests, so keys are deleted before or
 * after use to keep one test's text out of another's defaults.
 */
#include "foundation/settings/settings_store.h"
#include "proxy/core/proxy_options.h"
#include "proxy/core/proxy_settings_names.h"

#include <gtest/gtest.h>

namespace {

namespace S = ProxySettings;

// A failed ASSERT here leaves only this helper; the calling test goes on.
void Put(const QString& key, const QString& value) {
    ASSERT_TRUE(SettingsStore::SaveSetting(S::kApp, S::kSection, key, value));
}
QString Get(const QString& key) { return SettingsStore::GetSetting(S::kApp, S::kSection, key, "<none>"); }

class ProxyOptionsTest : public ::testing::Test {
protected:
    // Only the keys that these tests expect to be missing, or fill themselves before reading, are
    // cleared.
    void SetUp() override {
        for (const QString& k : {S::kUnreadRule, S::kIntervalTime, S::kSplitSize, S::kAttachDir,
                                 S::kStandardAccount, S::kPackRule})
            SettingsStore::DeleteSetting(S::kApp, S::kSection, k);
    }
};

TEST_F(ProxyOptionsTest, AgeRulesRoundTrip) {
    struct Case {
        const char* stored;
        int on;
        int days;
        const char* saved;
    };
    // The first character is the switch and the rest is the number of days: "17" is on with 7
    // days, "030" is off with 30. Missing or unreadable days count as 0, so both "1" and "1x" are
    // saved back as "10".
    for (const Case& c : {Case{"17", 1, 7, "17"}, Case{"1", 1, 0, "10"}, Case{"030", 0, 30, "030"},
                          Case{"1x", 1, 0, "10"}}) {
        Put(S::kUnreadRule, QString::fromUtf8(c.stored));
        ProxyOptions o;
        ProxyOptionStore::ReadMain(o);
        EXPECT_EQ(o.unreadRule.on, c.on) << c.stored;
        EXPECT_EQ(o.unreadRule.days, c.days) << c.stored;
        ProxyOptionStore::SaveThird(o);
        EXPECT_EQ(Get(S::kUnreadRule), QString::fromUtf8(c.saved)) << c.stored;
    }
}

TEST_F(ProxyOptionsTest, DefaultsWhenMissing) {
    ProxyOptions o;
    ProxyOptionStore::ReadMain(o);
    EXPECT_EQ(o.packRule.on, 1);
    EXPECT_EQ(o.packRule.days, 30);
    EXPECT_EQ(o.standardAccount, "0001");
    EXPECT_EQ(o.intervalTime, 10);
}

// A stored zero or empty text is treated like a missing key, so the interval becomes 10 and not 0.
TEST_F(ProxyOptionsTest, ZerosAndEmptiesBecomeTheirDefaults) {
    Put(S::kIntervalTime, "0");
    Put(S::kSplitSize, "0");
    Put(S::kStandardAccount, "");
    ProxyOptions o;
    ProxyOptionStore::ReadMain(o);
    EXPECT_EQ(o.intervalTime, 10);
    EXPECT_EQ(o.splitSize, 1024.0f);
    EXPECT_EQ(o.standardAccount, "0001");
}

TEST_F(ProxyOptionsTest, FoldersGetTheirSlashAndKeepIt) {
    Put(S::kAttachDir, "/home/taro/添付");
    ProxyOptions o;
    ProxyOptionStore::ReadFolders(o);
    EXPECT_EQ(o.attachDir, "/home/taro/添付/");
    // The folder already ends in a slash by now, so saving must not add a second one.
    ProxyOptionStore::SaveFirst(o);
    EXPECT_EQ(Get(S::kAttachDir), "/home/taro/添付/");
}

TEST_F(ProxyOptionsTest, EveryGroupIsWritten) {
    // Nothing is read first, so apart from spamSize the saved texts come from the defaults of a
    // fresh ProxyOptions. The pack rule's "130" is switch 1 followed by 30 days.
    ProxyOptions o;
    o.spamSize = 1.5f;
    ProxyOptionStore::SaveFirst(o);
    ProxyOptionStore::SaveSecond(o);
    ProxyOptionStore::SaveThird(o);
    EXPECT_EQ(Get(S::kSpamSize), "1.5");
    EXPECT_EQ(Get(S::kSmtpSendMode), "0");
    EXPECT_EQ(Get(S::kPackRule), "130");
    EXPECT_EQ(Get(S::kEraseRule), "110");
    EXPECT_EQ(Get(S::kPop3Port), "110");
    EXPECT_EQ(Get(S::kDefaultMailerMode), "0");
}

}  // namespace

namespace {

TEST(ProxyOptionPorts, APortOutsideItsRangeIsRefusedByKeyNotCutTo16Bits) {
    struct Case {
        const char* smtp;
        const char* pop3;
        int smtpPort;
        int pop3Port;
        QStringList refusedKeys;
    };
    // 65535 and 1 are the accepted ends of the range. "0" and empty text take the default without
    // a refusal, while 99999 is refused; cut to 16 bits it would have become port 34463. In the
    // last row both keys are refused, SMTP listed first.
    const Case cases[] = {
        {"2525", "1100", 2525, 1100, {}},
        {"65535", "1", 65535, 1, {}},
        {"0", "", 25, 110, {}},
        {"99999", "110", 25, 110, {S::kSmtpPort}},
        {"25", "65536", 25, 110, {S::kPop3Port}},
        {"-25", "99999999999", 25, 110, {S::kSmtpPort, S::kPop3Port}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.smtp) + " " + c.pop3);
        Put(S::kSmtpPort, QString::fromLatin1(c.smtp));
        Put(S::kPop3Port, QString::fromLatin1(c.pop3));
        ProxyOptions o;
        const QList<ProxyOptionStore::PortRefusal> refused = ProxyOptionStore::ReadPorts(o);
        EXPECT_EQ(o.smtpPort, c.smtpPort);
        EXPECT_EQ(o.pop3Port, c.pop3Port);
        QStringList keys;
        for (const ProxyOptionStore::PortRefusal& r : refused) {
            keys << r.key;
            // The refusal carries the text as stored, and reading leaves that text in the store;
            // r.port is the default used in its place.
            EXPECT_EQ(r.value, Get(r.key));
            EXPECT_EQ(r.port, r.key == S::kSmtpPort ? 25 : 110);
        }
        EXPECT_EQ(keys, c.refusedKeys);
    }
    // This test has no fixture to clear the ports, so it removes the last row's refused values
    // itself.
    SettingsStore::DeleteSetting(S::kApp, S::kSection, S::kSmtpPort);
    SettingsStore::DeleteSetting(S::kApp, S::kSection, S::kPop3Port);
}

}  // namespace
