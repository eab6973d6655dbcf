// The plain-text printout, printed to PDF and read back with pdftotext; a
// machine without a printer and a failed printout are told.
#include "foundation/ui/text_print.h"

#include "foundation/text/print_layout.h"
#include "foundation/ui/msg_form.h"
#include "tests/support/modal_driver.h"
#include "tests/support/outside_tool.h"

#include <gtest/gtest.h>

#include <functional>

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The text of each page of a PDF; nullopt (and the test fails) when pdftotext
// fails or refuses the file.
std::optional<QStringList> pdfPages(const QString& pdf) {
    // The layout mode keeps each printed line in one piece, in page order.
    const auto text = kivotest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                                      QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!text) return std::nullopt;
    QStringList pages = QString::fromUtf8(*text).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

class TextPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};
};

// pdftotext turns the blanks of a line into gaps of its own choosing, so
// pages are compared without any blank.
QString withoutBlanks(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("[\\s\\x{3000}]")));
}

TEST_F(TextPrintTest, EveryPageStartsWithItsHeader) {
    KIVO_SKIP_WITHOUT_TOOL("pdftotext");
    QStringList lines;
    for (int i = 1; i <= 150; ++i) lines << QStringLiteral("行%1 日本語のテキスト").arg(i, 3, 10, QLatin1Char('0'));
    ASSERT_TRUE(CommonModule::TextPrint(printer, lines.join(QStringLiteral("\r\n")), 1, 9999, 2));
    const auto pages = pdfPages(printer.outputFileName());
    ASSERT_TRUE(pages);
    ASSERT_GE(pages->size(), 4);
    ASSERT_EQ(pages->size() % 2, 0);
    const QRegularExpression header(
        QStringLiteral("^日付：\\d{4}/\\d\\d/\\d\\d\\d\\d:\\d\\dページ：(\\d+)(.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const int perCopy = int(pages->size() / 2);
    QString printed;
    for (int p = 0; p < pages->size(); ++p) {
        const auto match = header.match(withoutBlanks(pages->at(p)));
        ASSERT_TRUE(match.hasMatch()) << qPrintable(pages->at(p).left(200));
        // Pages count from 1 for every copy.
        EXPECT_EQ(match.captured(1).toInt(), p % perCopy + 1);
        if (p < perCopy) printed += match.captured(2);
    }
    EXPECT_EQ(printed, withoutBlanks(lines.join(QString())));
}

TEST_F(TextPrintTest, PageRangeAndWrappedLines) {
    KIVO_SKIP_WITHOUT_TOOL("pdftotext");
    QStringList lines;
    for (int i = 1; i <= 150; ++i) lines << QStringLiteral("line %1").arg(i);
    ASSERT_TRUE(CommonModule::TextPrint(printer, lines.join(QStringLiteral("\r\n")), 2, 2, 1));
    const auto pages = pdfPages(printer.outputFileName());
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 1);
    EXPECT_TRUE(withoutBlanks(pages->first()).contains(QStringLiteral("ページ：2")));
    EXPECT_FALSE(pages->first().contains(QStringLiteral("line 1\n")));

    // A line longer than the page is wrapped, not cut.
    const QString longLine = QString(400, QChar(u'あ')) + QStringLiteral("終わり");
    ASSERT_TRUE(CommonModule::TextPrint(printer, longLine, 1, 9999, 1));
    const auto wrapped = pdfPages(printer.outputFileName());
    ASSERT_TRUE(wrapped);
    QString all = wrapped->join(QString());
    all.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(all.contains(longLine)) << qPrintable(all.left(80));
}

TEST_F(TextPrintTest, TitleIsFramedToThePageWidth) {
    const QString title = CommonModule::PrintTitleMake(printer, QStringLiteral("件名"));
    const QStringList parts = title.split(QStringLiteral("\r\n"));
    ASSERT_EQ(parts.size(), 5);
    EXPECT_GT(parts[0].size(), 20);
    EXPECT_EQ(parts[0], QString(parts[0].size(), QLatin1Char('=')));
    EXPECT_EQ(parts[1], u"件名");
    EXPECT_EQ(parts[2], parts[0]);
    EXPECT_EQ(parts[3], QString());
}

// Each print entry tells the family why nothing came out: no printer on the
// machine (the test machine has none), or a printout the printer refused.
TEST_F(TextPrintTest, NoPrinterAndAFailedPrintoutAreTold) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    printer.setOutputFileName(dir.filePath(QStringLiteral("missing/folder/out.pdf")));
    struct Case {
        const char* entry;
        std::function<bool()> print;
        QString told;
    };
    const Case cases[] = {
        {"default printer", [] { return CommonModule::TextPrint(QStringLiteral("本文"), 1, 9999, 1); },
         CommonModule::kNoPrinterText},
        {"print dialog",
         [] {
             CommonModule::PrintDialogShow(nullptr, QStringLiteral("本文"));
             return false;
         },
         CommonModule::kNoPrinterText},
        {"refused printout",
         [this] { return CommonModule::TextPrintTold(printer, QStringLiteral("本文"), 1, 9999, 1); },
         CommonModule::kPrintFailedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QString told;
        kivotest::OnNextModal([&](QWidget* box) {
            auto* form = qobject_cast<MsgForm*>(box);
            ASSERT_NE(form, nullptr) << "not a message box: " << box->metaObject()->className();
            told = form->message();
            form->MsgButtons().at(0)->click();
        });
        EXPECT_FALSE(c.print());
        EXPECT_EQ(told, c.told);
    }
}

}  // namespace
