// The link rule of the mail view: what a navigation in the HTML pane and a
// selection in the text pane may reach.
#include "maillib/html/mail_view_links.h"

#include <gtest/gtest.h>

namespace {

using MailViewLinks::LinkAction;

TEST(MailViewLinks, NavigationsOfTheHtmlPane) {
    const QUrl page = QUrl::fromLocalFile(QStringLiteral("/st/WORK/m.html"));
    struct Case {
        const char* target;
        LinkAction action;
    };
    const Case cases[] = {
        {"file:///st/WORK/m.html#part2", LinkAction::Load},
        {"file:///st/WORK/m.html", LinkAction::Load},
        {"https://example.org/", LinkAction::Browser},
        {"HTTP://Example.ORG/Path", LinkAction::Browser},
        {"http://intranet/", LinkAction::Ignore},
        {"httpx://example.org/", LinkAction::Ignore},
        {"file:///etc/passwd", LinkAction::Ignore},
        {"file:///st/WORK/other.html", LinkAction::Ignore},
        {"javascript:alert(1)", LinkAction::Ignore},
        {"file://server/share/a.exe", LinkAction::Ignore},
        {"ftp://example.org/a", LinkAction::Ignore},
        {"myapp://example.org/a", LinkAction::Ignore},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailViewLinks::HtmlLinkAction(QUrl(QString::fromLatin1(c.target)), page), c.action) << c.target;
}

TEST(MailViewLinks, BrowserTargetOfASelection) {
    struct Case {
        QString selection;
        QString target;
    };
    // The address is cut out of the text around it: it ends at a blank, a line break or a closing
    // angle bracket, and leading blanks are passed over. An empty result means there is nothing to
    // open; the comparison does not tell a null string from an empty one.
    const Case cases[] = {
        {QStringLiteral("詳しくは http://example.jp/a.html をご覧ください"), QStringLiteral("http://example.jp/a.html")},
        {QStringLiteral("<https://example.jp/b>"), QStringLiteral("https://example.jp/b")},
        {QStringLiteral("  https://example.jp/c\nnext line"), QStringLiteral("https://example.jp/c")},
        {QStringLiteral("file:///etc/passwd"), QString()},
        {QStringLiteral("\\\\server\\share\\a.exe"), QString()},
        {QStringLiteral("http://nodot/"), QString()},
        {QStringLiteral("plain words"), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailViewLinks::BrowserTargetOf(c.selection), c.target) << c.selection.toStdString();
}

TEST(MailViewLinks, SaveAsNameKeepsOneFileName) {
    struct Case {
        QString title;
        QString name;
    };
    // Each slash, backslash or control character becomes one underscore, so CR LF gives two:
    // "a\r\nb" turns into "a__b". Dots stay, which is harmless to the single name once no
    // separator is left: "../../etc/passwd" becomes ".._.._etc_passwd" before ".txt" is added.
    const Case cases[] = {
        {QStringLiteral("会議の件"), QStringLiteral("会議の件.txt")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral(".._.._etc_passwd.txt")},
        {QStringLiteral("a\\b"), QStringLiteral("a_b.txt")},
        {QStringLiteral("a\r\nb\tc") + QChar(0) + QStringLiteral("d"), QStringLiteral("a__b_c_d.txt")},
    };
    for (const Case& c : cases) EXPECT_EQ(MailViewLinks::SaveAsName(c.title), c.name) << c.title.toStdString();
}

// The path is resolved before it is compared, so "/w/m.parts/../x.jpg" counts as "/w/x.jpg" and
// lies outside. The folder must match as a whole name even when given without its final slash, or
// "/w/m.partsx" would pass as a longer spelling of "/w/m.parts". An empty folder contains nothing.
TEST(MailViewLinks, InsideFolder) {
    EXPECT_TRUE(MailViewLinks::IsInsideFolder(QStringLiteral("/w/m.parts/a.jpg"), QStringLiteral("/w/m.parts/")));
    EXPECT_FALSE(MailViewLinks::IsInsideFolder(QStringLiteral("/w/m.parts/../x.jpg"), QStringLiteral("/w/m.parts/")));
    EXPECT_FALSE(MailViewLinks::IsInsideFolder(QStringLiteral("/w/m.partsx/a.jpg"), QStringLiteral("/w/m.parts")));
    EXPECT_FALSE(MailViewLinks::IsInsideFolder(QStringLiteral("/w/a.jpg"), QString()));
}

}  // namespace
