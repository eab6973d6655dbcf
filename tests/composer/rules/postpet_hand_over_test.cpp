/*
 * Turns texts in SendKeys notation into key strokes, and walks a mail through the hand-over to
 * PostPet's new-mail window. The hand-over reaches the desktop through its Links, so Recorded
 * supplies links that write the actions into one list and give fixed answers. The tests compare
 * that list, which fixes the order of question, focus, keys and clipboard, or count its entries
 * when the hand-over stops early.
 */
#include "composer/rules/postpet_hand_over.h"

#include <gtest/gtest.h>

namespace {

using PostPetHandOver::Keys;
using X11Keys::Stroke;

TEST(PostPetHandOver, SendKeysTextsBecomeKeys) {
    const Stroke tab{X11Keys::kTab};
    struct Case {
        const char* text;
        QList<Stroke> keys;
    };
    // Stroke takes keysym, ctrl, alt, shift. A modifier holds for the next key or bracket group
    // only: %(F)N gives alt+f and a plain n, %(FN) gives alt on both. An unknown name in braces is
    // skipped, and a brace that never closes yields no key.
    const Case cases[] = {
        {"%(F)N", {Stroke{'f', false, true}, Stroke{'n'}}},
        {"^V", {Stroke{'v', true}}},
        {"{TAB}", {tab}},
        {"{TAB 2}", {tab, tab}},
        {"+{END}^X", {Stroke{X11Keys::kEnd, false, false, true}, Stroke{'x', true}}},
        {"%(FN)", {Stroke{'f', false, true}, Stroke{'n', false, true}}},
        {"{NOSUCH}a", {Stroke{'a'}}},
        {"{TAB", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Keys(QString::fromLatin1(c.text)), c.keys) << c.text;
}

// What the hand-over did, in order.
struct Recorded {
    QStringList steps;
    PostPetHandOver::Links links(quint64 window, int answer, bool comes) {
        PostPetHandOver::Links l;
        l.findWindow = [window] { return window; };
        l.ask = [this, answer](const QString& text, int defaultButton) {
            steps << QStringLiteral("ask %1: %2").arg(defaultButton).arg(text);
            return answer;
        };
        l.focusWindow = [this, comes](quint64 w) {
            steps << QStringLiteral("front %1").arg(w);
            return comes;
        };
        l.waitOtherFront = [this](quint64 w) { steps << QStringLiteral("new mail over %1").arg(w); };
        l.offer = [this](const QString& text) {
            steps << QStringLiteral("offer ") + text;
            return true;
        };
        l.waitTaken = [this] {
            steps << QStringLiteral("taken");
            return true;
        };
        l.waitCut = [this] {
            steps << QStringLiteral("cut");
            return true;
        };
        l.clipboardSet = [this](const QString& text) { steps << QStringLiteral("clip ") + text; };
        // One entry for each call, with keysyms in hex: alt+f and then n read %66 6e, ctrl+v reads
        // ^76.
        l.type = [this](const QList<Stroke>& keys) {
            QStringList names;
            for (const Stroke& k : keys)
                names << QStringLiteral("%1%2%3%4")
                             .arg(k.ctrl ? "^" : "", k.alt ? "%" : "", k.shift ? "+" : "")
                             .arg(k.keysym, 0, 16);
            steps << QStringLiteral("keys ") + names.join(u' ');
            return true;
        };
        return l;
    }
};

TEST(PostPetHandOver, TheMailGoesInThroughPostPetsNewMailWindowOnlyWhenTheFamilySaysSo) {
    const PostPetHandOver::Mail mail{QStringLiteral("hanako@example.com"), QStringLiteral("週末"),
                                     QStringLiteral("土曜日に。\r\n")};
    {
        Recorded r;
        EXPECT_TRUE(PostPetHandOver::HandOver(mail, r.links(42, 6, true)));
        // Each offered text is pasted and taken before the next offer, which would otherwise
        // replace a text not yet fetched.
        EXPECT_EQ(r.steps,
                  QStringList({"ask 1: ポストペットが動作中です。\r\nポストペットにメールを転送しますか？", "front 42",
                               "keys %66 6e", "new mail over 42", "offer hanako@example.com", "keys ^76", "taken",
                               "keys ff09", "offer 週末", "keys ^76", "taken", "keys ff09 ff09", "keys +ff57 ^78", "cut",
                               "offer 土曜日に。\r\n", "keys ^76", "taken", "clip 転送完了だよ～ん"}));
    }
    struct Refused {
        const char* why;
        quint64 window;
        int answer;
        bool comes;
        int steps;
    };
    // The answer 6 goes ahead and 7 stops. The counts are the steps made by then: none, the
    // question, the question and the attempt to focus.
    for (const Refused& c : {Refused{"no PostPet window", 0, 6, true, 0}, Refused{"the answer no", 42, 7, true, 1},
                             Refused{"its window will not come", 42, 6, false, 2}}) {
        Recorded r;
        EXPECT_FALSE(PostPetHandOver::HandOver(mail, r.links(c.window, c.answer, c.comes))) << c.why;
        EXPECT_EQ(r.steps.size(), c.steps) << c.why << ": nothing typed";
    }
}

}  // namespace
