// The page an HTML view gives the browser: the very text the station's rules
// were applied to (frames sandboxed, standing still), in UTF-8 behind a byte
// order mark that outranks whatever charset the page names, the station's
// style and policy first; given only within the views' bound, counted on
// what the browser is given. The page file stays as it was.
#include "maillib/html/html_frames.h"
#include "maillib/html/html_page_rules.h"
#include "maillib/html/html_still.h"
#include "maillib/mime/given_page.h"
#include "maillib/mime/pane_text.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using namespace MailEasyOutModule;
using HtmlPageRules::kPagePolicy;

const QByteArray kMark("\xEF\xBB\xBF");

QByteArray bytesOfFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A page file of these bytes in a folder of its own.
class PageFile {
public:
    explicit PageFile(const QByteArray& bytes) : path(folder_.filePath(QStringLiteral("a1.html"))) {
        QFile file(path);
        written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private:
    QTemporaryDir folder_;

public:
    const QString path;
    bool written = false;
};

TEST(GivenPage, TheBrowserReadsThePageAsTheStationWroteIt) {
    // What the station puts first: its style, then its policy.
    const QString first = QString::fromLatin1(HtmlStill::kStillStyle) + QString::fromLatin1(kPagePolicy);
    const QString sandbox = QString::fromLatin1(HtmlFrames::kSandbox);
    struct Case {
        const char* name;
        QByteArray page;  // Shift-JIS, as the work folder holds it
        QString given;
    };
    const Case cases[] = {
        // Read as ISO-2022-JP the escape would drop out and make a frame.
        {"a charset that would re-form a frame tag",
         "<meta name=\"charset=x\" charset=\"iso-2022-jp\"><ifr\x1b(Bame srcdoc=\"&lt;meta http-equiv=refresh "
         "content=0&gt;x\">",
         first + QStringLiteral("<meta name=\"charset=x\" charset=\"iso-2022-jp\"><ifr\x1b(Bame srcdoc=\"&lt;meta "
                                 "http-equiv=refresh content=0&gt;x\">")},
        {"a frame, after the doctype", "<!DOCTYPE html>\r\n<p><IFRAME srcdoc=\"x\"></IFRAME>",
         QStringLiteral("<!DOCTYPE html>") + first + QStringLiteral("\r\n<p><IFRAME") + sandbox +
             QStringLiteral(" srcdoc=\"x\"></IFRAME>")},
        {"Japanese text", Cp932::encode(QStringLiteral("<p>遠足は四月十日です。ｶﾅ</p>")),
         first + QStringLiteral("<p>遠足は四月十日です。ｶﾅ</p>")},
        {"a marquee and keyframes", "<marquee>m</marquee><style>@keyframes a{}</style>",
         first + QStringLiteral("<x-marquee>m</x-marquee><style>@x-keyframes a{}</style>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageFile page(c.page);
        ASSERT_TRUE(page.written);
        const GivenPage given = PageGiven(page.path);
        ASSERT_EQ(given.file, GivenPageFile(page.path));
        EXPECT_FALSE(given.tooLong());
        EXPECT_EQ(given.bytes, Cp932::encode(c.given).size());
        EXPECT_EQ(bytesOfFile(given.file), kMark + c.given.toUtf8());
        // The page file itself stays as the station keeps it.
        EXPECT_EQ(bytesOfFile(page.path), c.page);
    }
}

TEST(GivenPage, APageTooLongForTheViewsIsNotGiven) {
    // What the station puts first: its style and its policy.
    const qint64 first = qint64(sizeof kPagePolicy - 1) + qint64(sizeof HtmlStill::kStillStyle - 1);
    const qint64 frame = qint64(sizeof HtmlFrames::kSandbox - 1);
    struct Case {
        const char* name;
        QByteArray page;
        qint64 bytes;  // told
    };
    const QByteArray atTheBound = QByteArray("x").repeated(kMostShownPageBytes - first);
    const Case cases[] = {
        {"the policy and the style fit", atTheBound, kMostShownPageBytes},
        // The page file is within the bound, what the browser would be given is not.
        {"the sandboxed frames pass the bound", "<iframe>" + atTheBound, kMostShownPageBytes + 8 + frame},
        {"the page file passes it", atTheBound + QByteArray(first + 1, 'x'), kMostShownPageBytes + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageFile page(c.page);
        ASSERT_TRUE(page.written);
        const GivenPage given = PageGiven(page.path);
        EXPECT_EQ(given.bytes, c.bytes);
        EXPECT_EQ(given.tooLong(), c.bytes > kMostShownPageBytes);
        EXPECT_EQ(given.file.isEmpty(), given.tooLong());
        EXPECT_EQ(QFileInfo::exists(GivenPageFile(page.path)), !given.tooLong());
    }
    QTemporaryDir folder;
    const GivenPage missing = PageGiven(folder.filePath(QStringLiteral("none.html")));
    EXPECT_TRUE(missing.file.isEmpty());
    EXPECT_FALSE(missing.tooLong());
}

}  // namespace
