#include "composer/rules/postpet_hand_over.h"

namespace PostPetHandOver {

namespace {

constexpr int kYes = 6;

// A braced key name and its count: "{TAB 2}".
QList<X11Keys::Stroke> bracedKeys(const QString& inside) {
    const QStringList parts = inside.split(u' ', Qt::SkipEmptyParts);
    const QString name = parts.value(0).toUpper();
    const int count = parts.size() > 1 ? qMax(1, parts[1].toInt()) : 1;
    quint32 keysym = 0;
    if (name == QLatin1String("TAB")) keysym = X11Keys::kTab;
    else if (name == QLatin1String("END")) keysym = X11Keys::kEnd;
    if (keysym == 0) return {};
    return QList<X11Keys::Stroke>(count, X11Keys::Stroke{keysym});
}

}  // namespace

QList<X11Keys::Stroke> Keys(const QString& sendKeys) {
    QList<X11Keys::Stroke> out;
    bool ctrl = false, alt = false, shift = false;
    const auto add = [&](QList<X11Keys::Stroke> keys) {
        for (X11Keys::Stroke& k : keys) {
            k.ctrl = k.ctrl || ctrl;
            k.alt = k.alt || alt;
            k.shift = k.shift || shift;
            out << k;
        }
        ctrl = alt = shift = false;
    };
    for (qsizetype i = 0; i < sendKeys.size(); ++i) {
        const QChar c = sendKeys[i];
        if (c == u'^') {
            ctrl = true;
        } else if (c == u'%') {
            alt = true;
        } else if (c == u'+') {
            shift = true;
        } else if (c == u'{') {
            const qsizetype close = sendKeys.indexOf(u'}', i + 1);
            if (close < 0) break;
            add(bracedKeys(sendKeys.mid(i + 1, close - i - 1)));
            i = close;
        } else if (c == u'(') {
            const qsizetype close = sendKeys.indexOf(u')', i + 1);
            if (close < 0) break;
            const bool groupCtrl = ctrl, groupAlt = alt, groupShift = shift;
            QList<X11Keys::Stroke> group = Keys(sendKeys.mid(i + 1, close - i - 1));
            ctrl = groupCtrl, alt = groupAlt, shift = groupShift;
            add(group);
            i = close;
        } else if (c.isLetterOrNumber() && c.unicode() < 128) {
            add({X11Keys::Stroke{quint32(c.toLower().unicode())}});
        }
    }
    return out;
}

bool HandOver(const Mail& mail, const Links& links) {
    const quint64 window = links.findWindow ? links.findWindow() : 0;
    if (window == 0) return false;
    if (!links.ask || links.ask(kAskHandOver, 1) != kYes) return false;
    if (!links.focusWindow || !links.focusWindow(window)) return false;
    const auto keys = [&](const QString& text) {
        if (links.type) links.type(Keys(text));
    };
    // Each paste waits until PostPet has fetched its text before the next
    // key; one it never fetches does not stop the others.
    const auto paste = [&](const QString& text) {
        const bool offered = links.offer && links.offer(text);
        keys(QStringLiteral("^V"));
        if (offered && links.waitTaken) links.waitTaken();
    };
    // PostPet's new mail: the address, Tab to the subject, two Tabs into
    // the body, whose first line makes room for the text.
    keys(QStringLiteral("%(F)N"));
    if (links.waitOtherFront) links.waitOtherFront(window);
    paste(mail.to);
    keys(QStringLiteral("{TAB}"));
    paste(mail.subject);
    keys(QStringLiteral("{TAB 2}"));
    keys(QStringLiteral("+{END}^X"));
    // The cut takes the clipboard: the body goes on it after that.
    if (links.waitCut) links.waitCut();
    paste(mail.body);
    if (links.clipboardSet) links.clipboardSet(kHandedOver);
    return true;
}

}  // namespace PostPetHandOver
