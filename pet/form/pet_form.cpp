// The program's part of the pet: start-up, the main program's lines, the
// timers, the requests back, the farewell and the end.
#include "pet/form/pet_form.h"

#include "foundation/text/station_clock.h"
#include "pet/pet_texts.h"

#include <cmath>

using PetCommand::Flag;

PetForm::PetForm(PetPorts ports) : ports_(std::move(ports)) {}

void PetForm::Load() {
    desktop = ports_.desktopRect();
    PetAutoSinaSet();
    PetMailSinaSet();
    currentStep = 0;
    frameCount = 0;
    speedArea = 1024;
    ports_.randomize();
    // Corners 0 and 1 lie at the top, 0 and 2 at the left: a draw of 0.6 gives 2, the bottom left.
    const int corner = int(std::trunc(rnd() * 4));
    pet.left = (corner == 0 || corner == 2) ? desktop.left + 100 : desktop.right - 100;
    pet.top = corner < 2 ? desktop.top + 100 : desktop.bottom - 100;
    pet.right = pet.left + kStartPetSide;
    pet.bottom = pet.top + kStartPetSide;
    ports_.petWindowPlace(pet);
}

void PetForm::LineArrived(const QString& line) {
    if (ended || line.isEmpty()) return;
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty()) return;
    // No case folding: " q" is no quit.
    if (trimmed.front() == QLatin1Char('Q')) {
        // Set before the farewell, because without loaded motions PetEndMsgCall unloads at once,
        // and Unload reads this to decide whether to announce the quit.
        quitByRequest = true;
        PetEndMsgCall();
    } else if (trimmed.front() == QLatin1Char('W')) {
        // The untrimmed line goes on: trimming would take trailing TABs off, and a line whose last
        // field is empty would fall below the eight fields Parse needs.
        PetCommandExec(line);
    }
}

void PetForm::PetCommandExec(const QString& text) {
    // While the family reads why the pet cannot be shown it only ends: a
    // start or size line meanwhile would tell it again in a second box.
    if (telling) return;
    const std::optional<PetCommand::Line> parsed = PetCommand::Parse(text);
    if (!parsed) return;
    const PetCommand::Line& c = *parsed;
    // These three option bits work alongside any command below, of which just the first match
    // runs: start goes before size, so flags 5 act as a start.
    if (c.flags & Flag::kWalkMode) walkMode = c.walk;
    if (c.flags & Flag::kFreeRoam) freeRoam = c.free;
    if (c.flags & Flag::kAntiFlicker) antiFlicker = c.flicker;
    if (c.flags & Flag::kStart) {
        PetAnimeStop();
        petKind = c.kind;
        motionFolder = c.folder + PetTexts::kPluginFolder;
        sizeFactor = c.size;
        walkMode = c.walk;
        freeRoam = c.free;
        antiFlicker = c.flicker;
        startFlags = c.flags;
        // The start itself waits for StartTimeTick, which hands startFlags to GetComDataWait; a
        // start line arriving before that tick replaces these values.
        setStartTime(true);
    } else if (c.flags & Flag::kSize) {
        // A size equal to the present one leaves the running animation alone.
        if (c.size != sizeFactor) {
            PetAnimeStop();
            sizeFactor = c.size;
            startFlags = c.flags;
            setStartTime(true);
        }
    } else if (c.flags & Flag::kWindowCheck) {
        PetRect overlap;
        // 0 stands for no window. The step through quint32 keeps a handle with its top bit set
        // from being sign-extended: -1 becomes 0xFFFFFFFF, not sixty-four set bits.
        if (givenWindow != 0 && WindowOverlapChk(quint64(quint32(givenWindow)), overlap)) redrawRequest = true;
    } else if (c.flags & Flag::kNewWindow) {
        // Compared before givenWindow is overwritten, so the same window given again asks for a
        // redraw but releases no wait.
        if (c.number != givenWindow) PetWaitRelese(20, 1);
        redrawRequest = true;
        givenWindow = c.number;
    } else if (c.flags & Flag::kMail) {
        PetWaitRelese(c.number != 0 ? kGoHome : kGoCentre, 1);
    } else if (c.flags & Flag::kFarewell) {
        PetEndMsgCall();
    }
}

void PetForm::setStartTime(bool enabled) {
    // The state is stored before the port is told, so whoever is told finds the new values.
    startTime_ = {enabled, kStartTimeMs};
    if (ports_.timersChanged) ports_.timersChanged();
}

void PetForm::setTimer1(bool enabled, int interval) {
    timer1_ = {enabled, interval};
    if (ports_.timersChanged) ports_.timersChanged();
}

// One timer serves two uses: during the farewell it ticks repeatedly as a countdown, otherwise it
// fires once and begins the pending start.
void PetForm::StartTimeTick() {
    if (ended || !startTime_.enabled) return;
    if (startFlags == Flag::kFarewell) {
        --farewellCountdown;
        // Ends below zero, not at it, so a countdown set to 3 unloads on the fourth tick.
        if (farewellCountdown < 0) {
            setStartTime(false);
            PetAnimeStop();
            Unload();
        }
        return;
    }
    // Switched off first, so a timer that GetComDataWait may set again is not cleared afterwards.
    setStartTime(false);
    GetComDataWait(startFlags);
}

void PetForm::PetAnimeStop() {
    stopped = true;
    setTimer1(false, 0);
    previous = {-1, -1, -1, -1};
}

void PetForm::PetSetCall(qint32 request, qint16 number) {
    if (request < 0 || request >= PetTexts::kRequestWords.size()) return;
    // A number that is not negative gets a blank where the minus sign would stand: 5 is sent as "
    // 5", -5 as "-5".
    const QString n = number >= 0 ? QLatin1Char(' ') + QString::number(number) : QString::number(number);
    ports_.sendToMain(PetTexts::kWord + QLatin1Char('\t') + PetTexts::kRequestWords[request] + QLatin1Char('\t') + n);
}

QString PetForm::SetTimeMsg() const {
    const int hour = StationClock::Now().time().hour();
    // Night wraps round midnight (23, 0 and 1), so it is tested first; the later tests rely on
    // that order, and 20 to 22 fall through to the last text.
    if (hour <= 1 || hour >= 23) return PetTexts::kGreetNight;
    if (hour <= 6) return PetTexts::kGreetLate;
    if (hour <= 10) return PetTexts::kGreetMorning;
    if (hour <= 16) return PetTexts::kGreetDay;
    if (hour <= 19) return PetTexts::kGreetEvening;
    return PetTexts::kGreetTv;
}

void PetForm::PetEndMsgCall() {
    if (ended) return;
    // With no motions there is nothing to play a farewell with, so the pet ends at once.
    if (motionList.empty()) {
        ending = true;
        Unload();
        return;
    }
    struct Farewell {
        qint32 motion;
        QStringList lines;
        PetColor fill, text;
    };
    const PetColor green{0, 192, 0}, yellow{255, 255, 0};
    const QStringList standard{PetTexts::kFarewellDefault, SetTimeMsg()};
    const Farewell farewells[] = {
        {4, standard, green, yellow},
        {5, standard, green, yellow},
        {6, standard, green, yellow},
        {7, standard, green, yellow},
        {10, PetTexts::kFarewellCute, {255, 128, 255}, {0, 0, 0}},
        {31, PetTexts::kFarewellSad, {0, 0, 255}, {255, 255, 255}},
        {9, PetTexts::kFarewellCup, green, yellow},
        {21, PetTexts::kFarewellLaugh, {255, 0, 0}, {255, 255, 255}},
    };
    // A draw of 0.6 gives row 4, motion 10. The bound keeps the index within the eight rows even
    // for a draw of 1. Half the rows hold the standard text.
    const Farewell& f = farewells[qBound(0, int(std::trunc(rnd() * 8)), 7)];
    PetEndSinaSet(f.motion);
    currentStep = GetPetAction(10);
    ending = true;
    PetMsgRectSet(pet, f.lines.join(PetTexts::kLineBreak));
    PetMsgColorSet(f.fill);
    PetFontColorSet(f.text);
    PetMsgStart(0, 0);
    // StartTimeTick counts down only when startFlags equals this value exactly, so it and the
    // countdown are set before the timer starts.
    startFlags = Flag::kFarewell;
    farewellCountdown = kFarewellTicks;
    setStartTime(true);
}

// True lets the close go ahead. The first ordinary request is held back to start the farewell; a
// later one finds ending set and passes. A system request stops the animation and skips the
// farewell.
bool PetForm::QueryUnload(bool fromSystem) {
    if (ended) return true;
    if (fromSystem) {
        PetAnimeStop();
        return true;
    }
    if (ending) return true;
    PetEndMsgCall();
    return false;
}

void PetForm::Unload() {
    if (ended) return;
    // Set before any port is called, so a call that comes back into Unload returns at once and the
    // balloon, the announcement and finished are not repeated.
    ended = true;
    ending = true;
    startTime_ = {};
    timer1_ = {};
    if (ports_.timersChanged) ports_.timersChanged();
    if (balloonLoaded) {
        balloonLoaded = false;
        ports_.balloonUnload();
    }
    if (!quitByRequest) ports_.AnnounceQuit();
    ports_.finished();
}

// Without a known place overlap stays untouched; otherwise it is written even when the answer is
// false. Edges that merely touch do not count: a window ending at 100 and a pet starting at 100
// give an empty width.
bool PetForm::WindowOverlapChk(quint64 window, PetRect& overlap) const {
    const std::optional<PetWindowPlace> place = windowPlaceOf(window);
    if (!place) return false;
    const PetRect& r = place->frame;
    overlap = {std::max(r.left, pet.left), std::max(r.top, pet.top), std::min(r.right, pet.right),
               std::min(r.bottom, pet.bottom)};
    return overlap.left < overlap.right && overlap.top < overlap.bottom;
}
