// The two sender boxes of a compose window: the short list (0) of the
// accounts and the full one (1) that adds every sender a user row names.
// The "詳細" setting says which one is shown; its text is the mail's sender.
#pragma once

#include "composer/window/compose_settings.h"

#include <QString>
#include <QStringList>

namespace ComposeWindow {

class SenderBoxes {
public:
    explicit SenderBoxes(const ComposeSettings& settings) : settings_(settings) {}

    // Fills both lists for a mail to toText proposed to go from senderText;
    // each box shows its first entry (senderText when the lists are empty).
    void fill(const QString& toText, const QString& senderText);
    bool has(const QString& text, int box) const { return items_[box].contains(text); }

    const QStringList& items(int box) const { return items_[box]; }
    const QString& text(int box) const { return text_[box]; }
    void setText(int box, const QString& text) { text_[box] = text; }
    void setBoth(const QString& text) { text_[0] = text_[1] = text; }
    // The box on show and its text.
    int shownBox() const { return settings_.DetailMode == 1 ? 1 : 0; }
    const QString& shown() const { return text_[shownBox()]; }
    void setShown(const QString& text) { text_[shownBox()] = text; }

private:
    const ComposeSettings& settings_;
    QStringList items_[2];
    QString text_[2];
};

}  // namespace ComposeWindow
