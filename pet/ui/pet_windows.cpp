/*
 * Joins the pet's rules in PetForm to the real windows, timers, display and link to the main
 * program. ports() gives the form the functions it calls outwards, while timer, mouse and link
 * events come back through the connections made in the constructor. The form keeps the wanted
 * timer states and syncTimers copies them to the Qt timers. start() must follow construction
 * before the pet does anything, and Unload on the form is the common way out.
 */
#include "pet/ui/pet_windows.h"

#include "companion/companion_link.h"
#include "foundation/ui/msg_out_module.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <chrono>
#include <cstdio>

namespace {

// right and bottom lie one past the last pixel: left 10 and width 64 give 74, while QRect::right()
// would say 73. The form's sums with petWidth rely on this.
PetRect rectOf(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

std::mt19937::result_type clockSeed() {
    return std::mt19937::result_type(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

PetWindows::PetWindows(CompanionLink& link, QObject* parent) : QObject(parent), link_(link), random_(clockSeed()) {
    startTime_.setSingleShot(false);
    // Fires once per start; each Timer1Tick decides for itself whether another follows.
    timer1_.setSingleShot(true);
    connect(&startTime_, &QTimer::timeout, this, [this] { form_->StartTimeTick(); });
    connect(&timer1_, &QTimer::timeout, this, [this] { form_->Timer1Tick(); });
    form_ = std::make_unique<PetForm>(ports());
    connect(&link_, &CompanionLink::lineArrived, this, [this](const QString& line) { form_->LineArrived(line); });
    move_.pressed = [this](bool right) { form_->MousePress(right); };
    move_.dragStarted = [this] { form_->MouseDrag(); };
    move_.dragEnded = [this] { form_->MouseDragEnd(); };
    move_.released = [this] { form_->MouseRelease(); };
    // The form may refuse the close; only when it agrees is it unloaded, before the window goes.
    move_.closeAsked = [this] {
        if (!form_->QueryUnload(false)) return false;
        form_->Unload();
        return true;
    };
}

PetWindows::~PetWindows() = default;

// On false the form has already been unloaded, so there is no pet left to run.
bool PetWindows::start() {
    form_->Load();
    if (!link_.AnnounceActive()) {
        // Another pet took the slot meanwhile: it is the one the main program
        // talks to, so no "Quit" goes in its name.
        form_->ending = true;
        form_->quitByRequest = true;
        form_->Unload();
        return false;
    }
    return true;
}

void PetWindows::systemEnd() {
    if (form_->QueryUnload(true)) form_->Unload();
}

// Only listens: false lets the quit event go on to the application.
bool PetWindows::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) systemEnd();
    return false;
}

// A running timer is left alone, so repeated calls do not push the next tick back. A new interval
// therefore takes hold only once the timer has been stopped or has run out.
void PetWindows::syncTimers() {
    const PetForm::TimerState& s = form_->startTime();
    if (!s.enabled)
        startTime_.stop();
    else if (!startTime_.isActive())
        startTime_.start(s.interval);
    const PetForm::TimerState& t = form_->timer1();
    if (!t.enabled || t.interval <= 0)
        timer1_.stop();
    else if (!timer1_.isActive())
        timer1_.start(t.interval);
}

PetPorts PetWindows::ports() {
    PetPorts p;
    p.random = [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); };
    p.randomize = [this] { random_.seed(clockSeed()); };
    p.desktopRect = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a screen a 640 × 480 desktop stands in, so the form still has edges to keep to.
        return screen ? rectOf(screen->availableGeometry()) : PetRect{0, 0, 640, 480};
    };
    p.cursorPos = [] { return QCursor::pos(); };
    // Asked at one tick, read at the next: the tick never waits for the
    // display's answer.
    p.activeWindow = [this] { return front_.activeAsLastAnswered(); };
    // 0 when there is no connection, the value that windowPlaceOf in the form takes as no window.
    p.petWindowHandle = [this] { return front_.connected() ? quint64(move_.winId()) : quint64(0); };
    // Asked at one tick, read at the next, as the window in front.
    p.windowPlace = [this](quint64 w) -> std::optional<PetWindowPlace> {
        const std::optional<X11FrontWindow::Place> r = front_.placeAsLastAnswered(w);
        if (!r) return std::nullopt;
        // The frame is the outer rectangle, the client's corner the point from which petOverlapOf
        // measures its origin.
        return PetWindowPlace{rectOf(r->frame), r->client.topLeft()};
    };
    p.petWindowPos = [this] { return move_.pos(); };
    p.petWindowPlace = [this](const PetRect& r) { move_.setGeometry(r.left, r.top, r.width(), r.height()); };
    p.petWindowShow = [this] { move_.show(); };
    p.petWindowEnable = [this](bool on) { move_.setEnabled(on); };
    p.stripPaint = [this](const QByteArray& bytes, const MotionFile::Scan& scan, int w, int h) {
        move_.stripPaint(bytes, scan, w, h);
    };
    p.ImgUpDate = [this](const PetDraw& d) { move_.ImgUpDate(d); };
    // The widest line by the number of lines. An empty text still splits into one empty line, so
    // it is one line high and 0 wide.
    p.textSize = [](const QString& text) {
        const QFontMetrics fm(PetMsgBox::BalloonFont());
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        int width = 0;
        for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
        return QSize(width, fm.height() * int(lines.size()));
    };
    p.lineWidth = [](const QString& line) { return QFontMetrics(PetMsgBox::BalloonFont()).horizontalAdvance(line); };
    p.balloonShow = [this](const PetBalloon& b) {
        // Made at the first show and used again until it is unloaded.
        if (!balloon_) {
            balloon_ = std::make_unique<PetMsgBox>();
            balloon_->entryChosen = [this](int index) { form_->PetMenuAction(index); };
        }
        balloon_->Start_Com(b);
    };
    p.balloonUnload = [this] {
        // The list's own double click is still on the stack: the balloon goes
        // once it has returned.
        if (balloon_) balloon_.release()->deleteLater();
    };
    p.beep = [] { QApplication::beep(); };
    p.notice = [this](const QString& text) {
        MsgOutModule::MsgOk(text, MsgIcon::kCaution, 0, MsgMode::kModal);
        // Asked after the message returns, since the link's state may have changed while it was
        // open.
        return link_.endHeld();
    };
    p.sendToMain = [this](const QString& line) { link_.sendToMain(line); };
    p.AnnounceQuit = [this] { link_.AnnounceQuit(); };
    p.timersChanged = [this] { syncTimers(); };
    // Handlers run from here can call back into the form in the middle of a tick, which is why
    // Timer1Tick looks at its flags again afterwards.
    p.pumpEvents = [] { QCoreApplication::processEvents(); };
    p.finished = [this] {
        move_.hide();
        emit finished();
    };
    // The text is passed as an argument, so a percent sign in it is not read as a format.
    p.log = [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
    return p;
}
