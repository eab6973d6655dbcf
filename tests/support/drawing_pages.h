// Small mail pages that ask the browser to draw without end, no script
// needed (any sender can write them): 3,000 boxes turning by a CSS
// animation, an SVG noise its SMIL animation changes, 3,000 marquees, 5,000
// blurred shadows, 100,000 boxes within one another (behind comments the
// browser ends early too), boxes turned past the station's style (an SVG
// style's escaped keyframes and inline !important rules) or by keyframes in
// a sheet from a data: address or a part of the mail, and animated pictures
// of every kind, as data: addresses and as parts. A page shown by the
// station stands still or is stopped and shown as text.
#pragma once

#include "maillib/mime/page_stopped.h"
#include "platform/event_wait.h"
#include "tests/support/moving_pictures.h"
#include "tests/support/page_navigations.h"
#include "tests/support/process_tree_cpu.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QString>

#include <vector>

namespace kivotest::DrawingPages {

inline QString Page(const QString& head, const QString& body) {
    return QStringLiteral("<html><head>%1</head><body><p>今月のお知らせです。</p>%2</body></html>").arg(head, body);
}

inline QString TurningBoxes() {
    return Page(QStringLiteral("<style>@keyframes turn{from{transform:rotate(0deg)}to{transform:rotate(360deg)}}"
                               "div{display:inline-block;width:12px;height:12px;background:#c03;"
                               "animation:turn 1s linear infinite}</style>"),
                QStringLiteral("<div></div>").repeated(3000));
}

inline QString ChangingNoise() {
    return Page(QString(), QStringLiteral(
        "<svg width=\"900\" height=\"700\"><filter id=\"n\"><feTurbulence baseFrequency=\"0.01\" numOctaves=\"8\">"
        "<animate attributeName=\"baseFrequency\" dur=\"0.5s\" values=\"0.01;0.09;0.01\" repeatCount=\"indefinite\"/>"
        "</feTurbulence></filter><rect width=\"900\" height=\"700\" filter=\"url(#n)\"/></svg>"));
}

inline QString Marquees() {
    return Page(QString(), QStringLiteral("<marquee scrollamount=\"40\" scrolldelay=\"1\">大売り出し</marquee>").repeated(3000));
}

inline QString BlurredShadows() {
    return Page(QStringLiteral("<style>.s{display:inline-block;width:40px;height:40px;"
                               "box-shadow:0 0 300px 150px rgba(200,0,50,0.5);filter:blur(40px)}</style>"),
                QStringLiteral("<div class=\"s\"></div>").repeated(5000));
}

inline QString NestedBoxes() { return Page(QString(), QStringLiteral("<div>").repeated(100000) + QStringLiteral("奥")); }

// The boxes turn whatever the station's style says: their keyframes are
// written with a character reference inside an SVG style (read as text
// there), their animation is an inline rule marked !important. Standing
// still they are cheap to draw (no filter), so a busy machine's first
// drawing stays well within the watch's allowance; turning, 300 large boxes
// keep a core busy.
inline QString TurningPastTheStyle() {
    return Page(QString(),
                QStringLiteral("<svg width=\"900\" height=\"700\"><style>&#64;keyframes t{to{transform:rotate(360deg)}}"
                               "</style>") +
                    QStringLiteral("<rect x=\"300\" y=\"200\" width=\"300\" height=\"300\" fill=\"#c03\" "
                                   "style=\"transform-origin:450px 350px;"
                                   "animation:t 0.3s linear infinite !important\"/>")
                        .repeated(300) +
                    QStringLiteral("</svg>"));
}

// A picture from the address, drawn large.
inline QString PictureAt(const QString& address) {
    return QStringLiteral("<img width=\"900\" height=\"600\" src=\"%1\">").arg(address);
}

// Boxes turned by keyframes in a sheet the page links or imports (by a
// data: address, or a part of the mail); their animation an inline rule
// marked !important, which outranks the station's style: only the sheet's
// keyframes, refused or renamed, keep them still.
inline QString BoxesTurnedBy(const QString& head) {
    return Page(head + QStringLiteral("<style>div{display:inline-block;width:12px;height:12px;background:#c03}</style>"),
                QStringLiteral("<div style=\"animation:turn 1s linear infinite !important\"></div>").repeated(300));
}
inline QByteArray TurningSheet() { return "@keyframes turn{from{transform:rotate(0deg)}to{transform:rotate(360deg)}}"; }
inline QString DataAddress(const char* type, const QByteArray& bytes) {
    return QStringLiteral("data:%1;base64,%2").arg(QLatin1String(type), QString::fromLatin1(bytes.toBase64()));
}

// 100,000 boxes within one another behind a whole comment the way the
// browser reads it.
inline QString NestedBehind(const QString& comment) {
    return Page(QString(), comment + QStringLiteral("<div>").repeated(100000) + QStringLiteral("奥 -->"));
}

// True in a page that stands still: no animation runs in it (CSS, SVG or a
// marquee's) and no element that moves by itself is left.
inline const QString kStillScript = QStringLiteral(
    "document.readyState === 'complete' && document.getAnimations().length === 0 && "
    "!document.querySelector('marquee, animate, animateTransform, animateMotion, set') && "
    "[...document.querySelectorAll('svg')].every(s => s.animationsPaused() || "
    "!s.querySelector('animate, animateTransform, animateMotion, set'))");

// How long a test waits for what a window makes of a page: to be stopped,
// the page's process must first take its allowance of processor time, which
// takes minutes where the machine's cores are shared by many busy programs.
inline constexpr int kOutcomeWaitMs = 300000;

// Waits until the attached page stands still (kStillScript).
inline bool StandsStill(PageNavigations& page) {
    return EventWait::until([&] { return page.evaluate(kStillScript) == u"true"; }, kOutcomeWaitMs);
}

// What a window makes of each: the page shown standing still, or stopped
// and its mail shown as text.
enum class Outcome { Still, Stopped };

// A part of the mail the page names by its Content-ID ("cid:" + id).
struct Part {
    QByteArray id;
    QByteArray type;
    QByteArray name;
    QByteArray bytes;
};

struct Case {
    const char* name;
    QString page;
    Outcome outcome;
    std::vector<Part> parts = {};
};

// The mail's content from its Content-Type on: the page, after the text in
// a multipart/alternative where there is one, and with the parts in a
// multipart/related where the page names some; bodies in base64 lines.
inline QByteArray MailContent(const Case& c, const QByteArray& text = {}) {
    const auto base64 = [](const QByteArray& bytes) {
        QByteArray lines;
        const QByteArray all = bytes.toBase64();
        for (qsizetype at = 0; at < all.size(); at += 76) lines += all.mid(at, 76) + "\r\n";
        return lines;
    };
    const QByteArray html =
        "Content-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64(c.page.toUtf8());
    QByteArray body = html;
    if (!text.isEmpty())
        body = "Content-Type: multipart/alternative; boundary=\"alt\"\r\n\r\n--alt\r\n"
               "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
               base64(text) + "--alt\r\n" + html + "--alt--\r\n";
    if (c.parts.empty()) return body;
    QByteArray related = "Content-Type: multipart/related; boundary=\"rel\"\r\n\r\n--rel\r\n" + body;
    for (const Part& part : c.parts)
        related += "--rel\r\nContent-Type: " + part.type + "; name=\"" + part.name +
                   "\"\r\nContent-Transfer-Encoding: base64\r\nContent-ID: <" + part.id + ">\r\n\r\n" +
                   base64(part.bytes);
    return related + "--rel--\r\n";
}

inline std::vector<Case> Cases() {
    namespace Moving = MovingPictures;
    const QString sheet = DataAddress("text/css", TurningSheet());
    const Part sheetPart{"turn@kivo", "text/css", "turn.css", TurningSheet()};
    return {
        {"3,000 boxes turning", TurningBoxes(), Outcome::Still},
        {"an SVG noise changing", ChangingNoise(), Outcome::Still},
        {"3,000 marquees", Marquees(), Outcome::Still},
        {"100,000 boxes within one another", NestedBoxes(), Outcome::Still},
        // Drawn once, its blur takes the browser's process a core for ever.
        {"5,000 blurred shadows", BlurredShadows(), Outcome::Stopped},
        // Its keyframes are in an SVG style, written with a character
        // reference; its animation an inline rule marked !important.
        {"boxes turning past the station's style", TurningPastTheStyle(), Outcome::Still},
        {"an animated GIF", Page(QString(), PictureAt(DataAddress("image/gif", Moving::Gif()))), Outcome::Still},
        {"an animated PNG", Page(QString(), PictureAt(DataAddress("image/png", Moving::Apng()))), Outcome::Still},
        {"an animated WebP", Page(QString(), PictureAt(DataAddress("image/webp", Moving::Webp()))), Outcome::Still},
        // An SVG picture from a data: address turns: its page is stopped.
        {"an animated SVG picture", Page(QString(), PictureAt(DataAddress("image/svg+xml", Moving::Svg()))),
         Outcome::Stopped},
        {"an animated GIF as a part", Page(QString(), PictureAt(QStringLiteral("cid:moving@kivo"))), Outcome::Still,
         {{"moving@kivo", "image/gif", "moving.gif", Moving::Gif()}}},
        // Given as a stilled copy.
        {"an animated SVG picture as a part", Page(QString(), PictureAt(QStringLiteral("cid:moving@kivo"))),
         Outcome::Still, {{"moving@kivo", "image/svg+xml", "moving.svg", Moving::Svg()}}},
        {"100,000 boxes behind '<!-->'", NestedBehind(QStringLiteral("<!-->")), Outcome::Still},
        {"100,000 boxes behind '<!--->'", NestedBehind(QStringLiteral("<!--->")), Outcome::Still},
        {"100,000 boxes behind '--!>'", NestedBehind(QStringLiteral("<!-- a --!>")), Outcome::Still},
        // Refused by the page's policy.
        {"boxes turned by a linked sheet",
         BoxesTurnedBy(QStringLiteral("<link rel=\"stylesheet\" href=\"%1\">").arg(sheet)), Outcome::Still},
        {"boxes turned by an imported sheet",
         BoxesTurnedBy(QStringLiteral("<style>@import url(%1);</style>").arg(sheet)), Outcome::Still},
        // Given as stilled copies.
        {"boxes turned by a sheet linked as a part",
         BoxesTurnedBy(QStringLiteral("<link rel=\"stylesheet\" href=\"cid:turn@kivo\">")), Outcome::Still,
         {sheetPart}},
        {"boxes turned by a sheet imported from a part",
         BoxesTurnedBy(QStringLiteral("<style>@import url(cid:turn@kivo);</style>")), Outcome::Still, {sheetPart}},
    };
}

// The processor time a program may take with all its processes while a page
// of it stands, over kStandingWatchMs: a page that draws for ever takes a
// core or more.
inline constexpr double kStandingCpuSeconds = 1.5;
inline constexpr int kStandingWatchMs = 5000;

// The processor seconds the program with its processes takes over
// kStandingWatchMs once its page stands: watched again while it takes more
// (a large page's first drawing may outlast the first watch on a busy
// machine), up to kOutcomeWaitMs; the last watch's figure.
inline double StandingCpuSeconds(qint64 program) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const double before = ProcessTreeCpuSeconds(program);
        EventWait::pumpFor(kStandingWatchMs);
        const double taken = ProcessTreeCpuSeconds(program) - before;
        if (taken < kStandingCpuSeconds || clock.elapsed() > kOutcomeWaitMs) return taken;
    }
}

// The page stands still (StandsStill), the program with its processes then
// takes less than kStandingCpuSeconds over a watch, and the page is still
// shown after it (a page the watch stopped would rest too).
inline ::testing::AssertionResult StandsStillAndRests(PageNavigations& page, qint64 program) {
    if (!StandsStill(page)) return ::testing::AssertionFailure() << "the page does not stand still: " << page.error().toStdString();
    const double taken = StandingCpuSeconds(program);
    if (taken >= kStandingCpuSeconds)
        return ::testing::AssertionFailure() << "standing, the program took " << taken << " processor seconds in "
                                             << kStandingWatchMs << " ms";
    if (page.evaluate(QStringLiteral("1")) != u"1") return ::testing::AssertionFailure() << "the page was stopped";
    return ::testing::AssertionSuccess();
}

// The first line of the text shown instead of a page that was stopped,
// naming the bound it passed: processor time, or the program's memory.
inline bool SaysWhyStopped(const QString& text) {
    using MailEasyOutModule::PageCost;
    using MailEasyOutModule::PageStoppedNote;
    return text.startsWith(PageStoppedNote(PageCost::Processor, 0).trimmed()) ||
           text.startsWith(PageStoppedNote(PageCost::Memory, qint64(900) << 20).trimmed());
}

// The most a window's program with its browser engine's processes holds
// (proportional set size) with any of them shown or stopped.
inline constexpr qint64 kMostProgramMiB = 600;

}  // namespace kivotest::DrawingPages
