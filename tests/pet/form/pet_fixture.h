// The pet's rules on fake ports: a seeded or scripted random source, a
// desktop of 1024 × 768, windows the test places, and a record of what the
// rules drew, showed and sent. The timers are ticked by the test.
#pragma once

#include "pet/form/pet_form.h"
#include "tests/support/pet_motion_file.h"

#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>

namespace kivotest {

struct FakePet {
    explicit FakePet(unsigned seed = 1) : random(seed) {
        PetPorts p;
        p.random = [this] {
            if (!script.empty()) {
                const double v = script.front();
                script.pop_front();
                return v;
            }
            return std::uniform_real_distribution<double>(0.0, 1.0)(random);
        };
        p.randomize = [] {};
        p.desktopRect = [this] { return desktop; };
        p.cursorPos = [this] { return cursor; };
        p.activeWindow = [this] { return active; };
        p.petWindowHandle = [] { return quint64(77); };
        p.windowPlace = [this](quint64 w) -> std::optional<PetWindowPlace> {
            ++placeAsks;
            const auto it = windows.find(w);
            if (it == windows.end()) return std::nullopt;
            return PetWindowPlace{it->second, QPoint(it->second.left + 4, it->second.top + 24)};
        };
        p.petWindowPos = [this] { return windowPos; };
        p.petWindowPlace = [this](const PetRect& r) {
            windowPos = {r.left, r.top};
            windowSize = {r.width(), r.height()};
        };
        p.petWindowShow = [this] { ++shows; };
        p.petWindowEnable = [this](bool on) { enabled = on; };
        p.stripPaint = [this](const QByteArray&, const MotionFile::Scan& scan, int w, int h) {
            stripSize = QSize(w * scan.frameCount(), h * 2);
        };
        p.ImgUpDate = [this](const PetDraw& d) {
            draws.push_back(d);
            windowPos = {d.place.left, d.place.top};
        };
        p.textSize = [](const QString& text) {
            const QStringList lines = text.split(QStringLiteral("\r\n"));
            qsizetype widest = 0;
            for (const QString& l : lines) widest = std::max(widest, l.size());
            return QSize(int(widest) * 12, int(lines.size()) * 12);
        };
        p.lineWidth = [](const QString& line) { return int(line.size()) * 12; };
        p.balloonShow = [this](const PetBalloon& b) { balloons.push_back(b); };
        p.balloonUnload = [this] { ++balloonUnloads; };
        p.beep = [this] { ++beeps; };
        p.sendToMain = [this](const QString& line) { sent.append(line); };
        p.AnnounceQuit = [this] { sent.append(QStringLiteral("Quit\t0008")); };
        p.pumpEvents = [] {};
        p.finished = [this] { ++finishes; };
        p.log = [this](const QString& text) { logged.append(text); };
        p.notice = [this](const QString& text) {
            notices.append(text);
            if (duringNotice) duringNotice();
            return endOrderedDuringNotice;
        };
        form = std::make_unique<PetForm>(p);
    }

    // Writes motion files of the kind's prefix and starts the pet on them:
    // the start line, then the start timer's tick.
    bool startWith(const QString& kind, const QString& prefix, std::initializer_list<int> motions,
                   int w = 40, int h = 30, const QString& size = QStringLiteral(" 1")) {
        if (!PetMotionFilesWrite(folder.path() + QLatin1Char('/'), prefix, motions, 8, w, h)) return false;
        form->Load();
        form->LineArrived(QStringLiteral("Wandrel\t 1\t%1\t 4\t 0\t 0\t%2\t%3/\t 0").arg(size, kind, folder.path()));
        form->StartTimeTick();
        return form->frameCount > 0 && form->timer1().enabled;
    }
    // One animation tick as the timer gives it.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) form->Timer1Tick();
    }

    std::mt19937 random;
    std::deque<double> script;
    PetRect desktop{0, 0, 1024, 768};
    QPoint cursor{500, 400};
    quint64 active = 0;
    std::map<quint64, PetRect> windows;
    // How often the rules asked the display where a window stands.
    int placeAsks = 0;
    QPoint windowPos;
    QSize windowSize;
    QSize stripSize;
    int shows = 0;
    bool enabled = true;
    std::vector<PetDraw> draws;
    std::vector<PetBalloon> balloons;
    int balloonUnloads = 0;
    int beeps = 0;
    int finishes = 0;
    QStringList sent;
    QStringList logged;
    QStringList notices;
    // The main program's end order comes while a notice is read.
    bool endOrderedDuringNotice = false;
    // What happens while a notice is read (lines of the main program).
    std::function<void()> duringNotice;
    QTemporaryDir folder;
    std::unique_ptr<PetForm> form;
};

}  // namespace kivotest
