// The animation tick: the watch of the window in front, the frame, the walk,
// the desktop's edges and the draw.
#include "pet/form/pet_form.h"

#include <QScopeGuard>

#include <algorithm>

// Both results are cleared first, so a false return leaves them empty. The origin is the overlap's
// corner measured from the window's client origin: an overlap at (300, 200) over a client origin
// of (250, 180) gives (50, 20). When the place is unknown it stays in screen coordinates.
bool PetForm::petOverlapOf(quint64 window, PetRect& overlap, QPoint& origin) const {
    overlap = {};
    origin = {};
    if (!WindowOverlapChk(window, overlap)) {
        overlap = {};
        return false;
    }
    // Within a tick this is the place the overlap was taken from.
    const std::optional<PetWindowPlace> place = windowPlaceOf(window);
    origin = QPoint(overlap.left, overlap.top) - (place ? place->clientOrigin : QPoint());
    return true;
}

// While a tick runs, the answer for one window is kept in tickPlace_, an empty answer too, so the
// port is asked once for it. Outside a tick nothing is stored.
std::optional<PetWindowPlace> PetForm::windowPlaceOf(quint64 window) const {
    if (window == 0 || !ports_.windowPlace) return std::nullopt;
    if (tickPlace_ && tickPlace_->window == window) return tickPlace_->place;
    std::optional<PetWindowPlace> place = ports_.windowPlace(window);
    if (ticking_) tickPlace_ = TickPlace{window, place};
    return place;
}

void PetForm::Timer1Tick() {
    if (ended) return;
    ticking_ = true;
    // Runs on every return below, so a place remembered for this tick is never read in a later
    // one.
    const auto tickOver = qScopeGuard([this] {
        ticking_ = false;
        tickPlace_.reset();
    });
    // The timer is off while the tick works, because pumpEvents below could otherwise start a
    // second tick inside this one.
    setTimer1(false, timer1_.interval);
    // The user holds the pet: it neither walks nor is drawn elsewhere.
    if (dragging) {
        setTimer1(true, kTickMs);
        return;
    }
    const quint64 active = ports_.activeWindow();
    // With the pet's own window in front the watch rests, but lastActive still takes its handle,
    // so the window that follows starts again at stage 0.
    if (active != ports_.petWindowHandle()) {
        if (active != watch.lastActive) {
            watch.stage = 0;
            watchedWindow = active;
            watch.noPrevious = true;
        }
        PetRect overlap;
        QPoint origin;
        // Stage 0 takes a first overlap, stage 1 compares each tick with the one before, and the
        // last stage answers a change for one tick.
        switch (watch.stage) {
        case 0:
            if (petOverlapOf(active, overlap, origin)) {
                // With noPrevious set an empty rectangle is stored, so a window already over the
                // pet counts as a change at the next comparison.
                watch.overlap = watch.noPrevious ? PetRect{} : overlap;
                watch.origin = origin;
                watch.stage = 1;
            } else {
                watch.noPrevious = true;
                if (walkMode > 0 && table[size_t(std::clamp(currentStep, 0, kSteps - 1))].act == kGoHome &&
                    goalMotion == 3)
                    goalMotion = 0;
            }
            break;
        case 1:
            petOverlapOf(active, overlap, origin);
            // Only a pet that stood still can tell that the window moved; its own steps change the
            // overlap as well.
            if (moved == 0 && (overlap != watch.overlap || origin != watch.origin)) watch.stage = 2;
            watch.overlap = overlap;
            watch.origin = origin;
            break;
        default:
            goalMotion = 0;
            if (lastAdvance == 1) redrawRequest = true;
            // An empty overlap means the window has left the pet, so the watch starts afresh.
            if (watch.overlap == PetRect{}) {
                watch.stage = 0;
                watch.noPrevious = true;
            } else {
                watch.stage = 1;
            }
            break;
        }
    }
    watch.lastActive = active;
    PetRealMoveAction(0);
    if (ports_.pumpEvents) ports_.pumpEvents();
    // The handlers run by pumpEvents may have ended or stopped the pet, so both flags are read
    // only after it.
    if (ended) return;
    if (stopped) {
        stopped = false;
        setTimer1(false, timer1_.interval);
    } else {
        setTimer1(true, kTickMs);
    }
}

// The strip holds the pictures in its upper row and the masks one petHeight lower: frame 3 at a
// width of 64 starts at x = 192 in both.
void PetForm::drawCall(int frame, int mode, bool full) {
    PetDraw d;
    d.frame = frame;
    d.stripX = frame * petWidth;
    d.stripY = 0;
    d.maskX = d.stripX;
    d.maskY = petHeight;
    d.place = pet;
    d.mode = mode;
    d.full = full;
    ports_.ImgUpDate(d);
}

// One step of the animation: choose the frame, move, keep to the desktop, draw, then perhaps take
// the next action. Mode 0 is the tick; PetReFresh passes 1, which draws without moving on to
// another action.
void PetForm::PetRealMoveAction(int mode) {
    if (ended || frameCount == 0) return;
    const bool first = previous.left == -1 && previous.top == -1;
    if (first)
        watch.pace = 0;
    else
        ++watch.pace;
    if (stepCode == kStay && !redrawRequest) {
        currentStep = GetPetAction(currentStep);
        return;
    }
    qint32 advance = 1;
    bool full = false;
    // The frame drawn is the one from before the advance; currentFrame is already the next tick's.
    qint32 drawn = currentFrame;
    if (redrawRequest) {
        // A redraw starts from where the window really is and neither advances the frame nor
        // walks.
        const QPoint at = ports_.petWindowPos();
        pet.left = at.x();
        pet.top = at.y();
        full = true;
    } else {
        ++currentFrame;
        // A direction group of 4 starting at frame 4 ends before 8: frame 7 is drawn, then the
        // count turns back. With hold set it stays on the last frame, yet each such tick still
        // counts as a cycle.
        if (currentFrame >= firstFrame + framesPerDirection || currentFrame >= frameCount) {
            if (hold) {
                currentFrame = drawn;
                advance = 0;
            } else {
                firstFrame = PetActionPosSet(stepDirection, firstFrame);
                currentFrame = firstFrame;
            }
            ++cycleCount;
        }
        switch (loadedMotion) {
        case 1: case 2: case 8: case 24: case 25:
            if (stepCode == kGoHome || stepCode == kGoCentre)
                GetIdouData();
            else
                GetIdouDataAuto(drawn);
            pet.left += vx;
            pet.top += vy;
            moved = 1;
            break;
        default: moved = 0; break;
        }
        if (advance == 1 && antiFlicker == 0) {
            // pace rises twice a tick, here and at the top. After a reset it is tested as 1, 3, 5,
            // so limits 3 and 4 give a full draw every third tick and limit 2 every second.
            const qint32 limit = moved == 0 ? 4 : (loadedMotion == 2 || loadedMotion == 25) ? 2 : 3;
            if (watch.pace > limit) {
                watch.pace = 0;
                full = true;
            } else {
                ++watch.pace;
            }
        }
    }
    // Must come before the draw: it also sets right and bottom, which the draw record carries.
    keepOnDesktop();
    drawn = std::clamp(drawn, 0, frameCount - 1);

    // From a history of two advances, the steps 0, 0, 0, 1 give the modes 2, 0, 2, 1.
    int r;
    if (advance == 1)
        r = history[0] == 1 ? 2 : 1;
    else
        r = history[0] == history[1] ? 2 : 0;
    if (full || r == 1 || (r == 0 && antiFlicker == 0)) drawCall(drawn, 2, true);
    history[1] = history[0];
    history[0] = advance;
    lastAdvance = advance;
    drawCall(drawn, r, false);
    previous = pet;
    if (first) ports_.petWindowShow();
    redrawRequest = false;
    // Comes last, since the next action may replace the step and frames this draw relied on.
    if (mode == 0 && cycleCount >= cyclesToPlay && !stopped) currentStep = GetPetAction(currentStep);
}

void PetForm::keepOnDesktop() {
    if (pet.left < desktop.left)
        pet.left = desktop.left;
    else if (pet.left > desktop.right - petWidth)
        pet.left = desktop.right - petWidth;
    if (pet.top < desktop.top)
        pet.top = desktop.top;
    else if (pet.top > desktop.bottom - petHeight)
        pet.top = desktop.bottom - petHeight;
    pet.right = pet.left + petWidth;
    pet.bottom = pet.top + petHeight;
}

void PetForm::PetReFresh() {
    if (ended || frameCount == 0) return;
    redrawRequest = true;
    PetRealMoveAction(1);
}
