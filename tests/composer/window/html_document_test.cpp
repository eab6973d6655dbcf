// New compose documents and the style block of the default font.
#include "composer/window/html_document.h"
#include "tests/composer/window/compose_fixture.h"

#include <gtest/gtest.h>

namespace {

using ComposeWindow::DefaultFont;
using ComposeWindow::HtmlDocMake;
using ComposeWindow::StyleBlockMake;

// Sizes 1 to 7 have fixed point sizes, and 0 falls back to 12, the points of size 3. BODY and DIV
// must carry the same rule, while P stays empty.
TEST(StyleBlockMake, TheFontSizeGivesItsPointSize) {
    const std::pair<int, int> sizes[] = {{1, 8}, {2, 10}, {3, 12}, {4, 14}, {5, 18}, {6, 24}, {7, 36}, {0, 12}};
    for (const auto& [size, points] : sizes) {
        DefaultFont font{QStringLiteral("IPAGothic"), size, QStringLiteral("#000080")};
        const QString rule = QStringLiteral("{FONT-SIZE: %1pt; COLOR: #000080; FONT-FAMILY: IPAGothic}\r\n").arg(points);
        EXPECT_EQ(StyleBlockMake(font),
                  QStringLiteral("<!-- STYLE ADD START -->\r\n<STYLE TYPE=\"TEXT/CSS\">\r\n\tBODY") + rule +
                      QStringLiteral("\tDIV") + rule + QStringLiteral("\tP{}\r\n</STYLE>\r\n<!-- STYLE ADD END -->"))
            << size;
    }
}

TEST(HtmlDocMake, OneDivALineWithTheSeparatorAndTheBaseWhenAsked) {
    struct Case {
        QString text;
        QString base;
        bool separator;
        QString body;
    };
    // Empty text still gives one DIV, held open by a non-breaking space, as a blank line in the
    // middle does. In the second case three lines become three DIVs with the markup characters
    // escaped. The separator puts a blank DIV and a blue rule ahead of the text.
    const Case cases[] = {
        {QString(), QString(), false, QStringLiteral("<BODY>\r\n<DIV>&nbsp;</DIV>\r\n</BODY>")},
        {QStringLiteral("> 一\r\n\r\na<b&c"), QString(), false,
         QStringLiteral("<BODY>\r\n<DIV>&gt; 一</DIV>\r\n<DIV>&nbsp;</DIV>\r\n<DIV>a&lt;b&amp;c</DIV>\r\n</BODY>")},
        {QStringLiteral("x"), QStringLiteral("/p/WORK/"), true,
         QStringLiteral("<BODY>\r\n<DIV>&nbsp;</DIV>\r\n<DIV><HR color=\"blue\"></DIV>\r\n<DIV>x</DIV>\r\n</BODY>")},
    };
    for (const Case& c : cases) {
        const QString doc = HtmlDocMake(c.text, c.base, QStringLiteral("<STYLE></STYLE>"), c.separator);
        EXPECT_TRUE(doc.startsWith(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
                                                  "<HTML>\r\n<HEAD>\r\n")));
        // The style block must be the last thing in the head, directly before its end tag.
        EXPECT_TRUE(doc.contains(QStringLiteral("<STYLE></STYLE>\r\n</HEAD>\r\n"))) << c.text.toStdString();
        EXPECT_TRUE(doc.contains(c.body)) << doc.toStdString();
        EXPECT_TRUE(doc.endsWith(QStringLiteral("</BODY>\r\n</HTML>\r\n")));
        // Checked both ways: the base /p/WORK/ gives a file URL with three slashes, and an empty
        // base gives no such tag.
        EXPECT_EQ(doc.contains(QStringLiteral("<BASE href=\"file:///p/WORK/\">")), !c.base.isEmpty()) << doc.toStdString();
    }
}

}  // namespace
