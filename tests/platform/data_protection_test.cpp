#include "platform/data_protection.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Each test gets a settings folder of its own, so that it makes its own key.
class DataProtectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = qgetenv("KIVO_SETTINGS_DIR");
        qputenv("KIVO_SETTINGS_DIR", dir_.path().toUtf8());
    }
    void TearDown() override { qputenv("KIVO_SETTINGS_DIR", previous_); }
    QByteArray keyPath() const { return QFile::encodeName(DataProtection::keyFilePath()); }

    QTemporaryDir dir_;
    QByteArray previous_;
};

TEST_F(DataProtectionTest, RoundTripsWithAPrivateKeyFile) {
    const QString secret = QStringLiteral("pa\"ss'wörd\r\n日本");
    const std::optional<QString> stored = DataProtection::protect(secret);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(DataProtection::isProtected(*stored));
    for (QChar bad : {QChar('"'), QChar('\''), QChar('\r'), QChar('\n')}) EXPECT_FALSE(stored->contains(bad));
    EXPECT_NE(DataProtection::protect(secret), stored);  // a fresh nonce each time
    EXPECT_EQ(DataProtection::unprotect(*stored), secret);

    struct stat st {};
    ASSERT_EQ(::stat(keyPath().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
}

TEST_F(DataProtectionTest, RefusesAKeyFileOthersCanRead) {
    const std::optional<QString> stored = DataProtection::protect(QStringLiteral("x"));
    ASSERT_TRUE(stored);
    ASSERT_EQ(::chmod(keyPath().constData(), 0644), 0);
    EXPECT_FALSE(DataProtection::unprotect(*stored));
    EXPECT_FALSE(DataProtection::protect(QStringLiteral("x")));
}

TEST_F(DataProtectionTest, UnmarkedDamagedOrForeignTextsDoNotOpen) {
    const std::optional<QString> stored = DataProtection::protect(QStringLiteral("secret"));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(DataProtection::unprotect(u"secret"));
    QString damaged = *stored;
    // Change a character in the middle: near the end its low bits may be padding.
    const qsizetype middle = damaged.size() / 2;
    damaged[middle] = damaged[middle] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_FALSE(DataProtection::unprotect(damaged));
    EXPECT_FALSE(DataProtection::unprotect(QString::fromLatin1(DataProtection::kMark) + QStringLiteral("AAAA")));
    // Another user's key (here: a new key) cannot open it.
    ASSERT_TRUE(QFile::remove(DataProtection::keyFilePath()));
    ASSERT_TRUE(DataProtection::protect(QStringLiteral("y")));
    EXPECT_FALSE(DataProtection::unprotect(*stored));
}

}  // namespace
