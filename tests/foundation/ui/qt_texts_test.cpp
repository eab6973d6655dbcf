// Qt's own texts follow the user's language once its translations are
// installed (Debian qt6-translations-l10n).
#include "foundation/ui/qt_texts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

TEST(QtTexts, UnderAJapaneseLocaleTheStandardDialogsSpeakJapanese) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(folder + QStringLiteral("/qtbase_ja.qm")))
        GTEST_SKIP() << "Qt's Japanese translations are not installed";
    // The default locale belongs to the whole process, so it is put back right after Install and
    // before the first ASSERT, which would leave the test early and the later tests in Japanese.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QTranslator* texts = QtTexts::Install(*QCoreApplication::instance());
    QLocale::setDefault(before);
    ASSERT_NE(texts, nullptr);
    // Both texts are looked up while the translator is still installed; after its removal
    // translate would give back the English source.
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
    QCoreApplication::removeTranslator(texts);
    delete texts;
    EXPECT_EQ(cancel, QStringLiteral("キャンセル"));
    EXPECT_NE(lookIn, QStringLiteral("Look in:"));
}

}  // namespace
