// Loading a 300 KB HTML mail into the compose window's editor for a re-edit
// (read, prepared, loaded, the editor's mirror answering) against the floor of
// loading the same file into a bare WebEngine view in the same process. Five
// rounds after one warm-up of each; prints each round and the median of the
// rounds' ratios (wanted at most 1.5).
#include "bench/composer/web_view_race.h"
#include "composer/html/dhtml_module.h"
#include "composer/ui/body_editor.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <cstdio>

// Chromium, inside this process, deletes some of its objects through a base
// of another size; the address checker of a sanitized build would stop it.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

namespace {

constexpr int kRounds = 5;
constexpr int kWaitMs = 60000;

// A mail's HTML part of about 300 KB: paragraphs, styled runs and tables.
QByteArray MailHtml() {
    QString html = QStringLiteral("<html><head><title>お知らせ</title><meta charset=\"Shift_JIS\"></head><body>");
    int n = 0;
    for (;;) {
        if (n % 50 == 0 && Cp932::encode(html).size() >= 300 * 1024) break;
        html += QStringLiteral("<p>第%1段落：<b>週末の予定</b>について、<font color=\"#C00000\">駅</font>で十時に"
                               "会いましょう。お弁当は<i>私</i>が作ります。</p><p></p>")
                    .arg(++n);
        if (n % 20 == 0)
            html += QStringLiteral("<table border=1><tr><td>日付</td><td>場所</td></tr><tr><td>土曜</td>"
                                   "<td>公園</td></tr></table>");
    }
    html += QStringLiteral("</body></html>");
    return Cp932::encode(html);
}

double FloorSeconds(const QString& file) {
    QElapsedTimer timer;
    timer.start();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QString html = Cp932::decode(f.readAll());
    auto* view = new QWebEngineView;
    bool loaded = false;
    QObject::connect(view, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    view->resize(760, 620);
    view->setHtml(html, QUrl::fromLocalFile(file));
    view->show();
    EventWait::until([&] { return loaded; }, kWaitMs);
    const double seconds = timer.nsecsElapsed() / 1e9;
    delete view;
    EventWait::pumpFor(50);
    return loaded ? seconds : -1;
}

double ReEditSeconds(const QString& file, const QString& folder) {
    QElapsedTimer timer;
    timer.start();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const DHTMLModule::Prepared prepared =
        DHTMLModule::HtmlDocPrepare(Cp932::decode(f.readAll()), DHTMLModule::kSourceIsText, folder);
    auto* editor = new ComposeWindowUi::BodyEditor;
    editor->resize(760, 620);
    editor->setDocument(prepared.document, prepared.baseFolder);
    editor->show();
    const bool ready = EventWait::until([&] { return !editor->busy(); }, kWaitMs);
    const double seconds = timer.nsecsElapsed() / 1e9;
    delete editor;
    EventWait::pumpFor(50);
    return ready ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    WebViewRace::PrepareBrowser();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const QString file = folder + QStringLiteral("mail.html");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(MailHtml()) < 0) return 1;
    out.close();
    std::printf("HTML mail of %lld bytes\n", static_cast<long long>(QFile(file).size()));

    if (FloorSeconds(file) < 0 || ReEditSeconds(file, folder) < 0) {
        std::fprintf(stderr, "the warm-up did not show the page\n");
        return 1;
    }
    const int result = WebViewRace::Race(
        kRounds, "re-edit", [&] { return ReEditSeconds(file, folder); }, [&] { return FloorSeconds(file); });
    return result;
}
