// The page made from hostile mail text, read back by Python's html.parser:
// every tag is one the renderer wrote, every attribute holds the whole value.
#include "maillib/html/text_to_html.h"

#include "platform/cp932.h"
#include "tests/support/outside_tool.h"
#include "tests/support/text_list.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

using namespace HtmlChngeModule;

// The quotes in the links and addresses would end an attribute early if written raw, and the tags
// in the text, title, sender and date would become real elements. The lines opening with "■" and
// ">" are headings under the default definition, so the page also gets a contents list with two
// entries.
TEST(TextToHtmlPython, HostileTextKeepsEveryAttributeIntact) {
    const QString url1 = QStringLiteral("http://a.example/?q=\"onfocus='x'&y=1");
    const QString url2 = QStringLiteral("https://b.example/\"onmouseover=\"alert(1)");
    const QString mail1 = QStringLiteral("\"evil\"@h\"onclick=\"x.example");
    const QString mail2 = QStringLiteral("taro&hanako@example.jp");
    const QString text = QStringLiteral("■見出し <script>alert(1)</script> & \"引用\"\r\n") + url1 +
                         QStringLiteral("<i>x</i> ") + mail1 + QStringLiteral("\r\n本文 ") + mail2 +
                         QStringLiteral(" です。\r\n>引用 ") + url2 + QStringLiteral("\r\n");
    HtmlChgRecord r;
    r.HTMLInfo = DefaultHTMLInfo();
    // The marks must be parsed from HTMLInfo before the page is made, because the headings are
    // recognised by them.
    HTMLInfoSet(r);
    r.TemplatePart = BuiltInTemplateParts();
    r.TitleText = QStringLiteral("<title>\"件名\"&");
    r.SenderText = QStringLiteral("<b>太郎</b>");
    r.DateLine = QStringLiteral("\"2026\"");
    const QString page = TextToHtmlText(r, text);

    // The page is already made at this point, so the rendering runs even where Python is absent.
    KIVO_SKIP_WITHOUT_TOOL("python3");
    const auto out = kivotest::RunTool(QStringLiteral("python3"),
                                       {QStringLiteral(KIVO_SOURCE_DIR "/tests/maillib/fixtures/read_html.py")},
                                       Cp932::encode(page));
    ASSERT_TRUE(out);
    const QJsonObject read = QJsonDocument::fromJson(*out).object();
    const QJsonArray tags = read.value(u"tags").toArray();
    ASSERT_FALSE(tags.isEmpty()) << out->constData();

    // A tag outside this list, such as script, i or b, can only have come from the mail's own
    // text.
    const QStringList writtenTags = kivotest::texts({u"html", u"head", u"title", u"body", u"hr", u"br", u"a", u"font"});
    const QSet<QString> written(writtenTags.begin(), writtenTags.end());
    QStringList hrefs;
    QStringList names;
    for (const auto& value : tags) {
        const QJsonArray tag = value.toArray();
        const QString name = tag[0].toString();
        EXPECT_TRUE(written.contains(name)) << qPrintable(name);
        if (name != u"a") continue;
        const QJsonArray attrs = tag[1].toArray();
        // Stops the test before attrs[0] is read from an empty array.
        ASSERT_GE(attrs.size(), 1);
        const QString key = attrs[0].toArray()[0].toString();
        const QString val = attrs[0].toArray()[1].toString();
        if (key == u"href") {
            hrefs << val;
            // A link has either href alone or href and target. A value cut short at a quote would
            // spill into further attributes, and three or more fail in the else branch.
            if (attrs.size() == 2) {
                EXPECT_EQ(attrs[1].toArray()[0].toString(), u"target");
                EXPECT_EQ(attrs[1].toArray()[1].toString(), u"top");
            } else {
                EXPECT_EQ(attrs.size(), 1);
            }
        } else {
            EXPECT_EQ(key, u"name");
            EXPECT_EQ(attrs.size(), 1);
            names << val;
        }
    }
    // The second heading's entry holds its web link too.
    EXPECT_EQ(hrefs, kivotest::texts({u"#Link0001", u"#Link0002", url2, u"#LInksItem0000", url1,
                                  QStringLiteral("mailto:") + mail1, QStringLiteral("mailto:") + mail2, u"#LInksItem0001", url2}));
    // Contents entries are named LInksItem and headings Link, both counted from 0001.
    EXPECT_EQ(names, kivotest::texts({u"LInksItem0001", u"LInksItem0002", u"Link0001", u"Link0002"}));
    // Every contents link finds its anchor.
    for (const QString& href : hrefs) {
        // No anchor carries the number 0000, so that one link is left out of the lookup.
        if (href.startsWith(u'#') && href != u"#LInksItem0000") {
            EXPECT_TRUE(names.contains(href.mid(1))) << qPrintable(href);
        }
    }

    // Escaping must not lose anything either: the hostile pieces have to come back from the parser
    // as plain text, character for character. The first URL ends at "<", so the "<i>" after it is
    // shown as text.
    const QString shown = read.value(u"text").toString();
    for (const QString& piece : {QStringLiteral("<script>alert(1)</script> & \"引用\""), url1 + QStringLiteral("<i>x</i>"), mail1, mail2,
                                 r.TitleText, r.SenderText, r.DateLine})
        EXPECT_TRUE(shown.contains(piece)) << qPrintable(piece);
}

}  // namespace
