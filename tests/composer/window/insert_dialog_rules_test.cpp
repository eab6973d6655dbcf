// The small dialogs' rules: the table dialog's number boxes, the link
// dialog's schemes, find and replace over a text and the reply prefix.
#include "composer/html/dhtml_module.h"
#include "composer/window/insert_dialog_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace ComposeWindow;

// One form takes all the rows in turn, so a refused entry falls back on what the same box last
// accepted. Boxes 0 to 3 end up as columns, rows, cell spacing and border.
TEST(TableSetForm, NumbersOutsideTheirRangeAreRefused) {
    struct Case {
        int box;
        const char* typed;
        const char* shown;
    };
    // After "5" is accepted, "0" in box 0 shows "5" again. "100" is the first entry in box 1, so
    // it falls back on the starting value 2, and "99" is then accepted. Zero is refused for
    // columns but allowed for the border, so each box has its own range.
    const Case cases[] = {
        {0, "5", "5"}, {0, "0", "5"}, {1, "100", "2"}, {1, "99", "99"}, {3, "abc", "1"}, {3, "0", "0"}, {2, " 5 ", "5"},
    };
    TableSetForm form;
    for (const Case& c : cases) EXPECT_EQ(form.Typed(c.box, QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown)) << c.typed;
    const TableRequest r = form.Create();
    EXPECT_EQ(r.columns, 5);
    EXPECT_EQ(r.rows, 99);
    EXPECT_EQ(r.cellSpacing, 5);
    EXPECT_EQ(r.border, 0);
    EXPECT_EQ(r.caption, QStringLiteral("新規"));
    EXPECT_EQ(DHTMLModule::TableAttrs(r.border, r.cellSpacing), QStringLiteral("border=0 cellPadding=1 cellSpacing=5 width=95%"));
}

TEST(UrlForm, SchemesAndChosenFiles) {
    struct Case {
        const char* text;
        // UTF-16, because one choice is Japanese text that the Latin-1 conversion used for the
        // other columns could not carry.
        const char16_t* scheme;
        const char* expected;
    };
    // A scheme already in the text is taken off before the chosen one is put on, and (その他) puts
    // none on. An empty text becomes the bare scheme with its slashes.
    const Case cases[] = {
        {"http://example.jp/a", u"(その他)", "example.jp/a"},
        {"http://example.jp/a", u"ftp:", "ftp://example.jp/a"},
        {"", u"http:", "http://"},
        {"plain", u"mailto:", "mailto://plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SchemeApply(QString::fromLatin1(c.text), QString::fromUtf16(c.scheme)), QString::fromLatin1(c.expected))
            << c.text;
    // The second argument is the place the link is relative to. From /a/b/ one step up and into c
    // gives ../c/x.htm.
    EXPECT_EQ(UrlOfChosenFile(QStringLiteral("(その他)"), QStringLiteral("/a/b/"), QStringLiteral("/a/c/x.htm")),
              QStringLiteral("../c/x.htm"));
    EXPECT_EQ(UrlOfChosenFile(QStringLiteral("file:"), QStringLiteral("/a/b/doc.htm"), QStringLiteral("/a/b/x.htm")),
              QStringLiteral("file://x.htm"));
}

TEST(UrlForm, CompletionsFromEnteredAddressesAndLocalFolders) {
    const QStringList entered = {QStringLiteral("http://example.jp/b"), QStringLiteral("HTTP://example.jp/a"),
                                 QStringLiteral("ftp://files.example.jp/"), QStringLiteral("http://example.jp/b")};
    QStringList listed;
    // Stands in for reading a folder: it logs the path asked for and returns names, with
    // subfolders ending in a slash.
    const auto folder = [&](const QString& path) -> QStringList {
        listed << path;
        if (path == QLatin1String("/home/taro/")) return {QStringLiteral("Pics/"), QStringLiteral("page.htm"), QStringLiteral("pics.htm")};
        return {};
    };
    struct Case {
        const char* typed;
        QStringList expected;
        const char* listedFolder;  // "" when no folder is read
    };
    const Case cases[] = {
        {"http://example.jp/", {QStringLiteral("http://example.jp/b"), QStringLiteral("HTTP://example.jp/a")}, ""},
        {"ftp:", {QStringLiteral("ftp://files.example.jp/")}, ""},
        {"http://example.jp/b", {}, ""},
        {"", {}, ""},
        {"file:///home/taro/p", {QStringLiteral("file:///home/taro/page.htm"), QStringLiteral("file:///home/taro/pics.htm")},
         "/home/taro/"},
        {"/home/taro/P", {QStringLiteral("/home/taro/Pics/")}, "/home/taro/"},
        {"file://taro/p", {}, ""},
        {"news://home/taro/p", {}, ""},
    };
    for (const Case& c : cases) {
        listed.clear();
        EXPECT_EQ(UrlCompletions(QString::fromLatin1(c.typed), entered, folder), c.expected) << c.typed;
        EXPECT_EQ(listed.join(u'|'), QString::fromLatin1(c.listedFolder)) << c.typed;
    }
}

// A text box over a string.
struct TextBox {
    QString text;
    int start = 0;
    int length = 0;
    // The callbacks hold this object's address, so the TextBox must outlive the form and stay
    // where it is.
    FindForm::Box box() {
        FindForm::Box b;
        b.text = [this] { return text; };
        b.selStart = [this] { return start; };
        b.selectedText = [this] { return text.mid(start, length); };
        b.select = [this](int s, int l) {
            start = s;
            length = l;
        };
        b.replaceSelection = [this](const QString& t) {
            text.replace(start, length, t);
            // The new text stays selected, as the start does not move.
            length = int(t.size());
        };
        return b;
    }
};

TEST(FindForm, ReplaceAsksForEveryHitCaseAside) {
    TextBox box{QStringLiteral("Apple apple")};
    FindForm form;
    form.mFindCntlSet(box.box());
    form.mFindDataSet(QStringLiteral("apple"));
    // The point is given from 1 and Position counts from 0.
    form.mFindPointSet(1);
    EXPECT_EQ(form.Position, 0);
    form.mFindCom(1);
    EXPECT_EQ(form.Caption, QStringLiteral("置換"));
    EXPECT_TRUE(form.ReplaceEnabled);
    form.ReplaceText = QStringLiteral("pear");
    QStringList asked;
    // Captured by reference, so setting it to 7 later turns the answer from yes to no.
    int answer = 6;
    const auto ask = [&](const QString& q) {
        asked << q;
        return answer;
    };
    form.Search(ask);
    EXPECT_EQ(box.text, QStringLiteral("pear apple"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("[apple]→[pear]に置換しますか？")});
    answer = 7;
    form.Search(ask);
    EXPECT_EQ(box.text, QStringLiteral("pear apple")) << "No leaves the hit";
    // In "pear apple" the second hit begins after five characters, and it stays selected although
    // it was not replaced.
    EXPECT_EQ(box.start, 5);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(form.FindHistory, QStringList{QStringLiteral("apple")});
    EXPECT_EQ(form.ReplaceHistory, QStringList{QStringLiteral("pear")});

    // No hit: back to the start, nothing asked.
    form.mFindDataSet(QStringLiteral("grape"));
    form.Search(ask);
    EXPECT_EQ(form.Position, 0);
    EXPECT_EQ(asked.size(), 2);

    // An empty box holds no control: nothing found, nothing changed.
    TextBox empty;
    FindForm none;
    none.mFindCntlSet(empty.box());
    none.mFindDataSet(QStringLiteral("a"));
    none.mFindCom(0);
    EXPECT_FALSE(none.HasBox);
    none.Search(ask);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(none.Caption, QStringLiteral("検索"));
    EXPECT_FALSE(none.ReplaceEnabled);
}

// The kind's digit comes first and the separator follows unchanged. With the last argument false
// the value is empty, whatever the other two hold.
TEST(RepSetForm, TheValueIsTheKindAndTheSeparator) {
    EXPECT_EQ(RepSetValue(2, QStringLiteral("> "), true), QStringLiteral("2> "));
    EXPECT_EQ(RepSetValue(1, QString(), true), QStringLiteral("1"));
    EXPECT_EQ(RepSetValue(0, QStringLiteral("> "), false), QString());
}

}  // namespace
