// A long letter pasted with Ctrl+V into the compose window's editor in plain
// text mode, until the editor holds all of it, against the floor of the same
// paste into a bare text box of the same browser engine (a page holding one
// <textarea>, until its value holds all of it). At 10 KB and 100 KB (5,402
// and 54,019 Japanese characters), five rounds after one warm-up of each;
// prints each round, the median ratio of each size (wanted at most 1.5) and
// how the time grows from the small letter to the large one (ten times the
// size: linear is about 10).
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

// Ctrl+V as the keyboard gives it, to the widget that takes the page's keys.
void PressPaste(QWidget* view) {
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

// The floor: a page of one text box, which puts the length of its value in
// the page's title as soon as it changes.
double FloorSeconds(const QString& letter) {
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
                                 "t.focus();</script></body></html>"));
    view->show();
    view->setFocus();
    double seconds = -1;
    if (EventWait::until([&] { return loaded && view->focusProxy() && view->focusProxy()->hasFocus(); }, kWaitMs)) {
        EventWait::pumpFor(100);
        QGuiApplication::clipboard()->setText(letter);
        const QString wanted = QString::number(letter.size());
        QElapsedTimer timer;
        timer.start();
        PressPaste(view);
        if (EventWait::until([&] { return title == wanted; }, kWaitMs)) seconds = timer.nsecsElapsed() / 1e9;
    }
    delete view;
    EventWait::pumpFor(50);
    return seconds;
}

// The compose window's editor with a new mail's empty document, plain text.
double PasteSeconds(const QString& letter) {
    auto* editor = new ComposeWindowUi::BodyEditor;
    editor->resize(760, 620);
    editor->setHtmlCommandsEnabled(false);
    editor->setDocument(DHTMLModule::HtmlDocMake(QString(), QString(), DHTMLModule::StyleBlockMake({}), false),
                        QString());
    editor->show();
    editor->focus();
    double seconds = -1;
    const QString lastLine = letter.section(u'\n', -1);
    const auto whole = [&] {
        const QString text = editor->plainText();
        return text.size() >= letter.size() && text.endsWith(lastLine);
    };
    if (EventWait::until([&] { return !editor->busy() && editor->focusProxy() && editor->focusProxy()->hasFocus(); },
                         kWaitMs)) {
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
    struct Size {
        const char* name;
        int characters;
        double median = 0;
    };
    Size sizes[] = {{"paste 10 KB", 5402}, {"paste 100 KB", 54019}};
    for (Size& size : sizes) {
        const QString letter = composertest::LongLetter(size.characters);
        std::printf("%s: a letter of %d characters\n", size.name, size.characters);
        if (FloorSeconds(letter) < 0 || PasteSeconds(letter) < 0) {
            std::fprintf(stderr, "%s: the warm-up did not show the letter\n", size.name);
            return 1;
        }
        Rounds floor, measured;
        for (int r = 0; r < kRounds; ++r) {
            const double f = FloorSeconds(letter);
            const double m = PasteSeconds(letter);
            if (f < 0 || m < 0) {
                std::fprintf(stderr, "%s round %d: not shown (bare text box %.3f, editor %.3f)\n", size.name, r + 1, f, m);
                return 1;
            }
            floor.add(f);
            measured.add(m);
            std::printf("  round %d: editor %.1f ms, bare text box %.1f ms\n", r + 1, m * 1000, f * 1000);
            std::fflush(stdout);
        }
        const Rounds ratio = measured.over(floor);
        size.median = measured.median();
        std::printf("%s: editor %.1f ms, bare text box %.1f ms (medians); median ratio %.2f over %d rounds, spread "
                    "%.2f-%.2f  (goal <= 1.50)\n",
                    size.name, measured.median() * 1000, floor.median() * 1000, ratio.median(), kRounds, ratio.min(),
                    ratio.max());
        std::fflush(stdout);
    }
    std::printf("growth from 10 KB to 100 KB: %.1f times (linear about 10)\n", sizes[1].median / sizes[0].median);
    return 0;
}
