// The page template file: its six parts, and the default file.
#include "maillib/html/html_template.h"

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/item_form.h"
#include "maillib/mail_library_hooks.h"

#include "platform/cp932.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using namespace HtmlChngeModule;

// The text goes out as CP932, and Truncate keeps a short case from inheriting the tail of a longer
// one. The file closes when the helper returns, so its bytes are on disk before the caller reads
// them. A failed ASSERT leaves only this helper; the calling test goes on.
void writeFile(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Cp932::encode(text));
}

TEST(HtmlTemplate, PartsFromTheFile) {
    kivotest::TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("Template.html"));
    struct Case {
        const char16_t* file;
        std::array<const char16_t*, 6> parts;
    };
    // A line that starts with ten dashes moves on to the next part, whatever follows the dashes.
    // In the first case the line "----------x" opens part 2, whose only line is empty, so the part
    // is "\r\n". A last line without an end, such as "6", still gets CR LF.
    const Case cases[] = {
        {u"a\r\n----------\r\nb\r\nc\r\n----------x\r\n\r\n",
         {u"a\r\n", u"b\r\nc\r\n", u"\r\n", u"keep3", u"keep4", u"keep5"}},
        // Separators after the fifth are skipped: the rest stays in part 5.
        {u"0\r\n----------\r\n1\r\n----------\r\n2\r\n----------\r\n3\r\n----------\r\n4\r\n----------\r\n5\r\n"
         u"----------\r\n6",
         {u"0\r\n", u"1\r\n", u"2\r\n", u"3\r\n", u"4\r\n", u"5\r\n6\r\n"}},
        // Lines may end in LF alone; a Japanese line keeps its characters.
        {u"見出し\n---------- 次\nx", {u"見出し\r\n", u"x\r\n", u"keep2", u"keep3", u"keep4", u"keep5"}},
        // Nine dashes are a line of the part, not a separator.
        {u"---------\r\n", {u"---------\r\n", u"keep1", u"keep2", u"keep3", u"keep4", u"keep5"}},
    };
    for (const Case& c : cases) {
        writeFile(path, QString::fromUtf16(c.file));
        TemplateParts parts;
        // The markers show which parts the reader leaves alone: a file with two separators fills
        // parts 0 to 2, and keep3 to keep5 must survive.
        for (int i = 0; i < 6; ++i) parts[i] = QStringLiteral("keep%1").arg(i);
        HtmlTemplateRead(path, parts);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(parts[i], QString::fromUtf16(c.parts[i])) << i << " " << qPrintable(QString::fromUtf16(c.file));
    }
}

TEST(HtmlTemplate, MissingFileGivesTheBuiltInParts) {
    kivotest::TempProgramFolder folder;
    TemplateParts parts;
    // With no file every part is replaced, so this old value must go. That differs from a short
    // file, where the parts not reached keep their values.
    parts[3] = QStringLiteral("old");
    HtmlTemplateRead(folder.file(QStringLiteral("Template.html")), parts);
    EXPECT_EQ(parts[0], u"<HTML><HEAD><TITLE>\r\n");
    EXPECT_EQ(parts[3], u"\r\n");
    EXPECT_EQ(parts[4], u"<HR SIZE=\"1\"><BR>");
    EXPECT_EQ(parts[5], u"</BODY></HTML>\r\n");
}

TEST(HtmlTemplate, DefaultFileReadsBackAsTheBuiltInParts) {
    kivotest::TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("Template.html"));
    ASSERT_TRUE(DefaultTemplateWrite(path));
    TemplateParts parts;
    HtmlTemplateRead(path, parts);
    TemplateParts expected = BuiltInTemplateParts();
    // The built-in part 4 has no line end. Reading it back from a file closes its line with CR LF,
    // so only this part differs after the round trip.
    expected[4] += QStringLiteral("\r\n");
    EXPECT_EQ(parts, expected);

    // A template the user has is never replaced.
    writeFile(path, QStringLiteral("mine"));
    // An existing file still counts as success; the proof that it was left alone is the content
    // read below.
    ASSERT_TRUE(DefaultTemplateWrite(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "mine");
}

// The template is reached only through loading and unloading the form, with the hooks installed
// beforehand. Comparing raw bytes checks the CP932 encoding along with the text.
TEST(HtmlTemplate, FirstStartWritesTheDefaultTemplate) {
    kivotest::TempProgramFolder folder;
    InstallMailLibraryHooks();
    ItemForm form;
    form.Form_Load();
    form.Form_Unload();
    QFile file(TemplateFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(TemplateFileName());
    EXPECT_EQ(file.readAll(), Cp932::encode(DefaultTemplateText()));
}

}  // namespace
