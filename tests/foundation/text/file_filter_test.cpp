// Filter lists of the file dialogs and the names they give back.
#include "foundation/text/file_filter.h"

#include "tests/support/text_list.h"

#include <gtest/gtest.h>

namespace {

TEST(FileFilter, StandardListBecomesEightNameFilters) {
    // The visible name keeps its own pattern text; the list in the last parentheses is the one
    // that filters. There commas become blanks, "*.*" becomes "*" so that names without a dot
    // match too, and "*gif" gains its missing dot.
    const QStringList filters = FileFilter::NameFilters(FileFilter::ToNull(FileFilter::StandardFilterList()));
    EXPECT_EQ(filters, kivotest::texts({u"All Files(*.*) (*)", u"Txt Files(*.txt,*.ini) (*.txt *.ini)",
                                    u"CSV Files(*.csv) (*.csv)", u"WAV Files(*.wav) (*.wav)",
                                    u"実行 Files(*.com,*.exe) (*.com *.exe)", u"圧縮 Files(*.zip,*.lzh) (*.zip *.lzh)",
                                    u"HTML Files(*.html,*.htm) (*.html *.htm)",
                                    u"映像 Files(*.jpg,*gif,*.bmp,*.png) (*.jpg *.gif *.bmp *.png)"}));
}

TEST(FileFilter, NullListAndOddLists) {
    // Each bar becomes a null and one more closes the list: 6 + 6 = 12 characters. The length must
    // be given, or the expected text would end at its first null.
    EXPECT_EQ(FileFilter::ToNull(QStringLiteral("A|*.a|B|*.b")), QString::fromUtf16(u"A\0*.a\0B\0*.b\0", 12));
    // A name without patterns is left out; an empty list gives none.
    EXPECT_EQ(FileFilter::NameFilters(FileFilter::ToNull(QStringLiteral("A|*.a|B"))), kivotest::texts({u"A (*.a)"}));
    EXPECT_TRUE(FileFilter::NameFilters(FileFilter::ToNull(QString())).isEmpty());
}

TEST(FileFilter, ChosenNames) {
    EXPECT_EQ(FileFilter::ChosenFileName({}), QString());
    EXPECT_EQ(FileFilter::ChosenFileName(kivotest::texts({u"/d/a.txt"})), u"/d/a.txt");
    // Several files share one folder, which comes first, followed by the bare names. Null
    // separators let "b c.txt" keep its blank: 2 + 1 + 5 + 1 + 7 = 16.
    EXPECT_EQ(FileFilter::ChosenFileName(kivotest::texts({u"/d/a.txt", u"/d/b c.txt"})), QString::fromUtf16(u"/d\0a.txt\0b c.txt", 16));
    for (const char16_t* refused : {u"*.*", u"a?.txt", u"/d/*"}) EXPECT_TRUE(FileFilter::NameRefused(QString::fromUtf16(refused)));
    EXPECT_FALSE(FileFilter::NameRefused(QStringLiteral("/d/a.txt")));
}

}  // namespace
