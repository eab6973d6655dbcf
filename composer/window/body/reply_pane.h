// The reply pane of a compose window: the mail being answered, its lines
// behind the reply prefix, and whether the family typed into it.
#pragma once

#include <QString>

namespace ComposeWindow {

class ReplyPane {
public:
    // Lines end in CR LF, as the mail's text file holds them.
    const QString& text() const { return text_; }
    // The text of the mail being answered, as the reader gives it.
    void setText(const QString& text) { text_ = text; }
    // The family typed into the pane: its text as it is now.
    void edit(const QString& text);
    bool edited() const { return edited_; }

    bool shown() const { return shown_; }
    void setShown(bool on) { shown_ = on; }

    // The answered mail's header summary (forwards quote it) and sender.
    const QString& headerSummary() const { return headerSummary_; }
    void setHeaderSummary(const QString& text) { headerSummary_ = text; }
    const QString& baseSender() const { return baseSender_; }
    void setBaseSender(const QString& text) { baseSender_ = text; }

    // The prefix now in front of every line; a new one replaces it where it
    // stands, and a line the family typed keeps all of its letters.
    const QString& quotePrefix() const { return quotePrefix_; }
    void clearPrefix() { quotePrefix_.clear(); }
    void applyPrefix(const QString& prefix);

private:
    QString text_;
    bool edited_ = false;
    bool shown_ = false;
    QString headerSummary_;
    QString baseSender_;
    QString quotePrefix_;
};

// The reply prefix of a kind (0 the sender's name, else its local part; 1 the
// local part; 2 none) followed by the separator.
QString GetRepMoji(int kind, const QString& separator, const QString& senderText);

}  // namespace ComposeWindow
