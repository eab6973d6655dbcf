// What a "<" in a page starts, read as the browser's HTML tokenizer reads it
// outside raw text: a tag with its attributes (a quote or ">" counts only
// where the tokenizer takes it), a comment however it ends ("<!-->",
// "<!--->", "--!>"), a bogus comment ("<!x", "</1", "<?"), a doctype, or
// plain text. The station's page rewrites count what the browser builds, so
// they must see the very tags it sees.
#pragma once

#include <QString>
#include <QStringView>

namespace HtmlMarkup {

enum class Kind { Text, StartTag, EndTag, Comment, Doctype };

struct Token {
    Kind kind = Kind::Text;
    // Just after the token: after its ">", or the page's end. For text, the
    // place after the "<".
    qsizetype end = 0;
    // A tag's name in lower case, and where it starts in the page.
    QString name;
    qsizetype nameAt = 0;
    // A start tag ending in "/>".
    bool selfClosing = false;
};

// What the "<" at `at` starts.
Token Read(QStringView page, qsizetype at);

// Where the text of a raw-text element (style, script, textarea ...) that
// starts at `from` ends: at its own end tag's "<", or the page's end.
qsizetype RawTextEnd(QStringView page, qsizetype from, QStringView name);

}  // namespace HtmlMarkup
