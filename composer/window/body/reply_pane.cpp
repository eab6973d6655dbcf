/*
 * Builds the reply prefix from the sender and puts it before the lines of the answered mail.
 * applyPrefix() remembers the prefix it used, so the next call can take it off again.
 */
#include "composer/window/body/reply_pane.h"

#include "composer/window/compose_texts.h"
#include "foundation/text/mail_address.h"

#include <QStringList>

namespace ComposeWindow {

QString GetRepMoji(int kind, const QString& separator, const QString& senderText) {
    QString who;
    if (kind == 0) {
        who = AllDEF::AddressNameGet(senderText);
        if (who.isEmpty()) who = AllDEF::AddressLocalGet(senderText);
    } else if (kind == 1) {
        who = AllDEF::AddressLocalGet(senderText);
    }
    return who + separator;
}

void ReplyPane::edit(const QString& text) {
    text_ = text;
    edited_ = true;
}

// From "> " to "# ", the line "> a" becomes "# a" and a typed "b" becomes "# b". The empty piece
// after a final CR LF gets no prefix.
void ReplyPane::applyPrefix(const QString& prefix) {
    if (prefix == quotePrefix_) return;
    const QString old = quotePrefix_;
    quotePrefix_ = prefix;
    const auto reprefixed = [&](const QString& line) { return prefix + (line.startsWith(old) ? line.mid(old.size()) : line); };
    QStringList lines = text_.split(Texts::CrLf());
    const QString last = lines.takeLast();
    QString pane;
    for (const QString& line : lines) pane += reprefixed(line) + Texts::CrLf();
    if (!last.isEmpty()) pane += reprefixed(last);
    text_ = pane;
}

}  // namespace ComposeWindow
