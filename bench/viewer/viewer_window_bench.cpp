// A "Mail" record for a 1 MB HTML mail with ten inline pictures, handed to
// the running viewer, until its window shows the mail's page in the HTML view
// (opened, switched to HTML, the page loaded), against the floor of a bare
// WebEngine view loading the same decoded page from disk. The display files
// are removed before every round, so each round decodes the mail. Five
// rounds after one warm-up of each; prints each round and the median of the
// rounds' ratios (wanted at most 1.3).
#include "bench/bench_rounds.h"
#include "companion/companion_link.h"
#include "foundation/channel/channel_words.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/image_list.h"
#include "foundation/tables/image_list_file.h"
#include "maillib/mime/work_paths.h"
#include "maillib/ui/mail_view_widgets.h"
#include "maillib/ui/web/mail_html_pane.h"
#include "platform/event_wait.h"
#include "tests/support/temp_program_folder.h"
#include "tests/viewer/fixtures/viewer_mails.h"
#include "viewer/shell/hyouji_main_form.h"
#include "viewer/ui/mail_form_window.h"
#include "viewer/ui/mail_forms.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QWebEngineView>

#include <cstdio>
#include <unistd.h>

// Chromium, inside this process, deletes some of its objects through a base
// of another size; the address checker of a sanitized build would stop it.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

namespace {

constexpr int kRounds = 5;
constexpr int kWaitMs = 60000;
constexpr int kPictures = 10;

// A picture of noise, so its PNG stays large.
QByteArray NoisePicture(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.setPixel(x, y, QRandomGenerator::global()->generate() | 0xff000000u);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray BigMail() {
    viewertest::MailParts parts;
    parts.pictures = kPictures;
    for (int i = 0; i < kPictures; ++i) parts.pictureBytes << NoisePicture(128);
    QString html = viewertest::JapaneseHtml(kPictures);
    QString text;
    for (int i = 0; i < 2400; ++i)
        text += QStringLiteral("<p>%1行目：春の遠足は四月十日です。お弁当と水筒を忘れずに持ってきてください。</p>").arg(i);
    html.replace(QStringLiteral("</body>"), text + QStringLiteral("</body>"));
    parts.html = html;
    return viewertest::MakeMail(parts);
}

// The floor: a bare view shown loading the page file, until it is loaded.
double FloorSeconds(const QString& page) {
    QElapsedTimer timer;
    timer.start();
    auto* view = new QWebEngineView;
    bool loaded = false;
    QObject::connect(view, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    view->resize(720, 560);
    view->load(QUrl::fromLocalFile(page));
    view->show();
    EventWait::until([&] { return loaded; }, kWaitMs);
    const double seconds = timer.nsecsElapsed() / 1e9;
    delete view;
    EventWait::pumpFor(50);
    return loaded ? seconds : -1;
}

// The record handed to the viewer as the channel delivers it, the HTML view
// asked for, until the page is loaded. The page shown is given back. The
// window decodes its mail on a thread of its own: it is filled, its HTML
// page known, once the decoding is over.
double ViewerSeconds(HyoujiMainForm& main, const QString& line, QString& page, bool keepOpen = false) {
    QDir(WorkFolder()).removeRecursively();
    const size_t before = main.windows().size();
    QElapsedTimer timer;
    timer.start();
    main.handleLine(line);
    EventWait::until([&] { return main.windows().size() > before; }, kWaitMs);
    auto* window = main.windows().size() > before ? dynamic_cast<MailFormWindow*>(main.windows().back()) : nullptr;
    if (window) EventWait::until([&] { return !window->form().opening(); }, kWaitMs);
    if (!window || window->form().opening() || !window->form().htmlAvailable()) {
        std::fprintf(stderr, "no mail window with an HTML page opened%s\n",
                     window && window->form().opening() ? " (still decoding)" : "");
        return -1;
    }
    const double opened = timer.nsecsElapsed() / 1e9;
    window->form().M_F_Chg();
    bool loaded = false;
    if (window->htmlPage())
        QObject::connect(window->htmlPage(), &QWebEnginePage::loadFinished, [&](bool) { loaded = true; });
    EventWait::until([&] { return loaded; }, kWaitMs);
    const double seconds = timer.nsecsElapsed() / 1e9;
    page = window->form().viewRecord().HtmlFile;
    std::printf("  opened in %.1f ms\n", opened * 1000);
    if (!keepOpen) window->unload();
    EventWait::pumpFor(50);
    return loaded ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-gpu-compositing");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    kivotest::TempProgramFolder folder;
    MailFolderSet(folder.path());
    const QByteArray mail = BigMail();
    folder.put(QStringLiteral("受信/b16b00b5"), mail);
    const QString line = QStringLiteral("Mail\t%1\t0\tme@example.jp\t0\t\t\t\t\t0").arg(folder.file(QStringLiteral("受信/b16b00b5")));

    ImageList large, small, tree;
    PublishImageLists({&large, &small, &tree});
    MailEasyOutModule::InstallAttachmentWindows();
    QWidget start;
    start.setObjectName(QStringLiteral("HyoujiMainForm"));
    CompanionLink link(SlotMailH);
    HyoujiMainForm main(link, MailForms::Factory(&start));
    main.Load();

    // The program is already running: one window stays open (without one
    // the viewer ends), and the browser's processes are up.
    QString page;
    const double warmViewer = ViewerSeconds(main, line, page, true);
    // The floor loads a copy, so the viewer's next round cannot touch it.
    const QString floorPage = folder.file(QStringLiteral("floor/page.html"));
    QDir().mkpath(folder.file(QStringLiteral("floor")));
    QDir().mkpath(folder.file(QStringLiteral("floor/parts")));
    QFile::copy(page, floorPage);
    const QString parts = MailEasyOutModule::PartFolderOf(folder.file(QStringLiteral("受信/b16b00b5")));
    for (const QString& name : QDir(parts).entryList(QDir::Files)) QFile::copy(parts + name, folder.file(QStringLiteral("floor/parts/")) + name);
    {
        QFile f(floorPage);
        f.open(QIODevice::ReadOnly);
        QByteArray html = f.readAll();
        f.close();
        html.replace(parts.toUtf8(), folder.file(QStringLiteral("floor/parts/")).toUtf8());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(html);
    }
    const double warmFloor = FloorSeconds(floorPage);
    if (warmFloor < 0 || warmViewer < 0) {
        std::fprintf(stderr, "the warm-up did not show a page (floor %.3f, viewer %.3f)\n", warmFloor, warmViewer);
        return 1;
    }
    std::printf("mail %.2f MB, page %.2f MB\n", mail.size() / 1e6, QFileInfo(floorPage).size() / 1e6);
    Rounds floor, viewer;
    for (int r = 0; r < kRounds; ++r) {
        const double f = FloorSeconds(floorPage);
        QString shown;
        const double v = ViewerSeconds(main, line, shown);
        if (f < 0 || v < 0) {
            std::fprintf(stderr, "round %d: no page shown (floor %.3f, viewer %.3f)\n", r + 1, f, v);
            return 1;
        }
        floor.add(f);
        viewer.add(v);
        std::printf("round %d: viewer %.1f ms, bare view %.1f ms\n", r + 1, v * 1000, f * 1000);
        std::fflush(stdout);
    }
    const Rounds ratio = viewer.over(floor);
    std::printf("viewer window %.1f ms, bare view %.1f ms (medians); ratio %.2f .. %.2f\n", viewer.median() * 1000,
                floor.median() * 1000, ratio.min(), ratio.max());
    std::printf("median ratio %.2f (target at most 1.3)\n", ratio.median());
    // The warm window goes with its page before the profile it uses.
    for (MailFormPort* w : std::vector<MailFormPort*>(main.windows())) w->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EventWait::pumpFor(200);
    PublishImageLists({});
    return 0;
}
