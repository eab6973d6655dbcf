// A long letter pasted with Ctrl+V into the compose window's editor in plain
// text mode, until the editor holds all of it, against the floor of the same
// paste into a bare text box of the same browser engine (a page holding one
// <textarea>, until its value holds all of it). At 10 KB and 100 KB (5,402
// and 54,019 Japanese characters), on a new mail's empty line and inside a
// line of text (both boxes holding the same line, the caret in its middle),
// five rounds after one warm-up of each; prints each round, the median ratio
// of each measure (wanted at most 1.5) and how the time grows from the small
// letter to the large one (ten times the size: linear is about 10).
#include "bench/composer/web_view_race.h"
#include "composer/html/dhtml_module.h"
#include "composer/ui/body_editor.h"
#include "platform/event_wait.h"
#include "tests/composer/desk/long_letter.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWebEngineView>

#include <cstdio>

// Chromium, inside this process, deletes some of its objects through a base
// of another size; the address checker of a sanitized build would stop it.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

namespace {

constexpr int kRounds = 5;
constexpr int kWaitMs = 120000;

// The line of text a paste inside a line lands in, and where in it: after
// its first blank.
const QString kLine = QStringLiteral("Dear Hanako, see you.");
const int kCaret = 13;

// A key as the keyboard gives it, to the widget that takes the page's keys.
void Press(QWidget* view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

// Ctrl+V.
void PressPaste(QWidget* view) { Press(view, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")); }

// The floor: a page of one text box (empty, or holding the line with the
// caret in it), which puts the length of its value in the page's title as
// soon as it changes.
double FloorSeconds(const QString& letter, bool inLine) {
    auto* view = new QWebEngineView;
    bool loaded = false;
    QString title;
    QObject::connect(view, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    QObject::connect(view, &QWebEngineView::titleChanged, [&](const QString& t) { title = t; });
    view->resize(760, 620);
    view->setHtml(QStringLiteral("<html><head><title>0</title></head><body style=\"margin:0\">"
                                 "<textarea id=t style=\"width:100%;height:600px\"></textarea><script>"
                                 "var t = document.getElementById('t');"
                                 "t.addEventListener('input', function () { document.title = String(t.value.length); });"
                                 "t.focus();") +
                  (inLine ? QStringLiteral("t.value = '%1'; t.setSelectionRange(%2, %2);").arg(kLine).arg(kCaret)
                          : QString()) +
                  QStringLiteral("</script></body></html>"));
    view->show();
    view->setFocus();
    double seconds = -1;
    if (EventWait::until([&] { return loaded && view->focusProxy() && view->focusProxy()->hasFocus(); }, kWaitMs)) {
        EventWait::pumpFor(100);
        QGuiApplication::clipboard()->setText(letter);
        const QString wanted = QString::number(letter.size() + (inLine ? kLine.size() : 0));
        QElapsedTimer timer;
        timer.start();
        PressPaste(view);
        if (EventWait::until([&] { return title == wanted; }, kWaitMs)) seconds = timer.nsecsElapsed() / 1e9;
    }
    delete view;
    EventWait::pumpFor(50);
    return seconds;
}

// The compose window's editor in plain text with a new mail's empty
// document, or with the line, the caret moved into it with the keys.
double PasteSeconds(const QString& letter, bool inLine) {
    auto* editor = new ComposeWindowUi::BodyEditor;
    editor->resize(760, 620);
    editor->setHtmlCommandsEnabled(false);
    editor->setDocument(DHTMLModule::HtmlDocMake(inLine ? kLine : QString(), QString(),
                                                 DHTMLModule::StyleBlockMake({}), false),
                        QString());
    editor->show();
    editor->focus();
    double seconds = -1;
    const QString end = letter.section(u'\n', -1) + (inLine ? kLine.mid(kCaret) : QString());
    const auto whole = [&] {
        const QString text = editor->plainText();
        return text.size() >= letter.size() && text.endsWith(end);
    };
    if (EventWait::until([&] { return !editor->busy() && editor->focusProxy() && editor->focusProxy()->hasFocus(); },
                         kWaitMs)) {
        if (inLine) {
            Press(editor, Qt::Key_End);
            for (int i = kCaret; i < kLine.size(); ++i) Press(editor, Qt::Key_Left);
        }
        EventWait::pumpFor(100);
        QGuiApplication::clipboard()->setText(letter);
        QElapsedTimer timer;
        timer.start();
        PressPaste(editor);
        if (EventWait::until(whole, kWaitMs)) seconds = timer.nsecsElapsed() / 1e9;
    }
    delete editor;
    EventWait::pumpFor(50);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    WebViewRace::PrepareBrowser();
    QApplication app(argc, argv);
    struct Measure {
        const char* name;
        int characters;
        bool inLine;
        double median = 0;
    };
    Measure measures[] = {{"paste 10 KB", 5402, false},
                          {"paste 100 KB", 54019, false},
                          {"paste 10 KB inside a line", 5402, true},
                          {"paste 100 KB inside a line", 54019, true}};
    for (Measure& measure : measures) {
        const QString letter = composertest::LongLetter(measure.characters);
        const bool inLine = measure.inLine;
        std::printf("%s: a letter of %d characters\n", measure.name, measure.characters);
        if (FloorSeconds(letter, inLine) < 0 || PasteSeconds(letter, inLine) < 0) {
            std::fprintf(stderr, "%s: the warm-up did not show the letter\n", measure.name);
            return 1;
        }
        Rounds floor, measured;
        for (int r = 0; r < kRounds; ++r) {
            const double f = FloorSeconds(letter, inLine);
            const double m = PasteSeconds(letter, inLine);
            if (f < 0 || m < 0) {
                std::fprintf(stderr, "%s round %d: not shown (bare text box %.3f, editor %.3f)\n", measure.name, r + 1,
                             f, m);
                return 1;
            }
            floor.add(f);
            measured.add(m);
            std::printf("  round %d: editor %.1f ms, bare text box %.1f ms\n", r + 1, m * 1000, f * 1000);
            std::fflush(stdout);
        }
        const Rounds ratio = measured.over(floor);
        measure.median = measured.median();
        std::printf("%s: editor %.1f ms, bare text box %.1f ms (medians); median ratio %.2f over %d rounds, spread "
                    "%.2f-%.2f  (goal <= 1.50)\n",
                    measure.name, measured.median() * 1000, floor.median() * 1000, ratio.median(), kRounds,
                    ratio.min(), ratio.max());
        std::fflush(stdout);
    }
    std::printf("growth from 10 KB to 100 KB: %.1f times on an empty line, %.1f times inside a line (linear about "
                "10)\n",
                measures[1].median / measures[0].median, measures[3].median / measures[2].median);
    return 0;
}
