// The scenario table, the choice of the next step, the goal points and the
// speeds the pet walks with.
#include "pet/form/pet_form.h"
#include "pet/form/pet_rounding.h"

#include <algorithm>
#include <cmath>

// Keeps a table of steps and turns the current one into a motion, a start frame, a cycle count and
// a speed. Separate stretches of the table serve roaming (from 0), the menu (from 5), the farewell
// (from 10) and mail (13), each closed by an end mark. Choosing a step loads its motion file and
// returns the index to go on with; reaching an end mark refills the roaming steps and starts over
// at 0. For the walking steps a goal point is set first, and the distance to it decides both speed
// and motion.
qint32 PetForm::PetActionSet(qint32 cycles, qint32 step, qint32 action, qint32 direction, qint32 holdValue) {
    if (step < 0 || step >= kSteps) return step + 1;
    table[size_t(step)] = {action, direction, holdValue, cycles};
    if (step + 1 < kSteps) table[size_t(step + 1)].act = kEnd;
    return step + 1;
}

void PetForm::PetAutoSinaSet() {
    qint32 i = PetActionSet(1, 0, kGoHome, kRandomDirection, 0);
    PetActionSet(qint32(std::trunc(rnd() * 3)) + 1, i, kAnyMotion, kRandomDirection, 0);
}

// The second step holds: GetPetAction keeps returning it with the motion already loaded, until a
// menu choice sets another step.
void PetForm::PetMenuSinaSet() {
    const qint32 i = PetActionSet(1, 5, 9, 0, 0);
    PetActionSet(1, i, kStayMoving, kRandomDirection, 0);
}

void PetForm::PetEndSinaSet(qint32 farewellMotion) {
    const qint32 i = PetActionSet(1, 10, farewellMotion, 0, 0);
    PetActionSet(1, i, kStayMoving, kRandomDirection, 0);
}

void PetForm::PetMailSinaSet() { PetActionSet(1, 13, kGoCentre, kRandomDirection, 0); }

qint32 PetForm::directionStart(qint32 direction) {
    const qint32 per = std::max(1, framesPerDirection);
    qint32 start = direction == kRandomDirection ? qint32(std::trunc(rnd() * 4)) * per : per * direction;
    // A direction the motion has no group for starts at its first frame.
    if (start >= frameCount || start < 0) start = 0;
    return start;
}

// The caller has already put the new motion number in loadedMotion, which FramesPerDirection
// needs; on failure the old number is put back so that it matches the strip still loaded.
bool PetForm::stepFileLoad(const QString& name, qint32 previousMotion) {
    if (name.isEmpty() || name == loadedName) return true;
    const int count = brokenFiles.contains(name) ? 0 : PetFileRead(motionFolder + name);
    if (count == 0) {
        if (!brokenFiles.contains(name)) brokenFiles.append(name);
        loadedMotion = previousMotion;
        return false;
    }
    loadedName = name;
    frameCount = count;
    framesPerDirection = MotionFile::FramesPerDirection(loadedMotion, frameCount);
    return true;
}

qint32 PetForm::GetPetAction(qint32 i0) {
    i0 = std::clamp(i0, 0, kSteps - 1);
    const qint32 code = table[size_t(i0)].act;
    // A holding step loads nothing and is returned again: a stay with cycles left, or a pet whose
    // last look at the goal found it there (motion 3 at home, 21 at the centre).
    const bool holds = ((code == kStay || code == kStayMoving) && table[size_t(i0)].n > 0) ||
                       (code == kGoHome && goalMotion == 3) || (code == kGoCentre && goalMotion == 21);
    qint32 j = i0;
    if (holds) {
        if (i0 < 5 && freeRoam == 1) {
            // Each held call adds 0 or 1; past 30 a free roaming pet jumps to the first any-motion
            // step.
            watch.boredom += qint32(std::trunc(rnd() * 2));
            if (watch.boredom > 30) {
                const auto it = std::find_if(table.begin(), table.end(), [](const Step& s) { return s.act == kAnyMotion; });
                if (it != table.end()) j = qint32(it - table.begin());
            }
        }
        if (table[size_t(j)].act != kAnyMotion) {
            cycleCount = 0;
            stepCode = code;
            return i0;
        }
    }
    for (qint32 i = j; i < kSteps; ++i) {
        const Step s = table[size_t(i)];
        if (s.act == kEnd) {
            PetAutoSinaSet();
            return 0;
        }
        if (s.n == 0) continue;
        qint32 dir = 0;
        const qint32 before = loadedMotion;
        const QString name = GetPetActionFile(s.act, loadedMotion, dir, signX, signY);
        if (!stepFileLoad(name, before)) return 0;
        if (s.act == kGoHome) {
            if (loadedMotion == 3) {
                // A pet already resting keeps its frame, so the resting motion doesn't jump back
                // to its start.
                if (hold != 1) {
                    hold = 1;
                    currentFrame = firstFrame = directionStart(dir);
                }
            } else {
                hold = s.rep;
                currentFrame = firstFrame = directionStart(dir);
            }
            goalMotion = loadedMotion;
            stepDirection = dir;
        } else if (s.act == kGoCentre) {
            firstFrame = directionStart(dir);
            hold = loadedMotion == 21 ? 0 : s.rep;
            goalMotion = loadedMotion;
            stepDirection = dir;
            currentFrame = firstFrame;
        } else {
            firstFrame = directionStart(s.dir);
            goalMotion = 0;
            stepDirection = s.dir;
            hold = s.rep;
            currentFrame = firstFrame;
        }
        stepCode = s.act;
        cyclesToPlay = s.n;
        cycleCount = 0;
        qint32 result;
        if (watch.boredom > 0)
            result = (code == kStay || code == kStayMoving) ? i0 - 1 : code == kGoHome ? i : i0;
        else
            result = (s.act == kGoHome || s.act == kGoCentre) ? i : i + 1;
        watch.boredom = 0;
        return std::clamp(result, 0, kSteps - 1);
    }
    PetAutoSinaSet();
    return 0;
}

void PetForm::PetWaitRelese(qint32 action, qint32 cycles) {
    if (frameCount == 0 || stopped || ended) return;
    if (action == kGoHome) {
        currentStep = GetPetAction(0);
    } else if (action == kGoCentre) {
        currentStep = GetPetAction(13);
    } else if (currentStep == 13) {
        PetMenuCall(2);
        // PetMenuCall has moved the pet to the menu's steps, so the mail step is chosen again.
        currentStep = GetPetAction(13);
    } else {
        const qint32 i = std::clamp(currentStep, 0, kSteps - 1);
        // The step is changed only while GetPetAction copies it into the playing state, then
        // restored. A plain motion number also lifts a hold, so a resting pet still reacts.
        const Step noted = table[size_t(i)];
        if (action == 0) {
            table[size_t(i)].n = 0;
        } else {
            table[size_t(i)].act = action;
            table[size_t(i)].n = cycles;
        }
        currentStep = GetPetAction(i);
        table[size_t(i)].act = noted.act;
        table[size_t(i)].n = noted.n;
    }
}

void PetForm::SetChkPoint(qint32 action) {
    if (action == kGoCentre) {
        goalX = PetRounding::Nearest((desktop.right - petWidth) / 2.0);
        goalY = PetRounding::Nearest((desktop.bottom - petHeight) / 2.0);
        return;
    }
    if (walkMode == 0) {
        const QPoint at = ports_.cursorPos();
        goalX = at.x();
        goalY = at.y();
        return;
    }
    quint64 window = watchedWindow;
    // The pet must not walk to its own window. The cast through quint32 keeps a negative number
    // from filling the upper 32 bits.
    if (window != 0 && window == ports_.petWindowHandle()) window = quint64(quint32(givenWindow));
    const std::optional<PetWindowPlace> place = windowPlaceOf(window);
    CornerPointSet(place ? place->frame : desktop);
}

// The goal is for the pet's centre. With walkMode 4, a 64 pixel pet and a 1920 × 1080 desktop it
// is (0 + 32 + 10, 1080 - 32 - 25) = (42, 1023).
void PetForm::CornerPointSet(const PetRect& r) {
    const double w = petWidth, h = petHeight;
    const bool right = walkMode == 2 || walkMode == 3;
    const bool top = walkMode == 1 || walkMode == 2;
    goalX = qint32(std::floor(right ? r.right - w / 2 - 10 : r.left + w / 2 + 10));
    goalY = qint32(std::floor(top ? r.top + h / 2 + 10 : r.bottom - h / 2 - 25));
}

qint32 PetForm::GetIdouData() {
    const double w = petWidth, h = petHeight;
    dx = PetRounding::Nearest(pet.left - goalX + w / 2);
    dy = PetRounding::Nearest(pet.top - goalY + h / 2);
    float t = float(dx) * float(dx);
    const float o = float(dy) * float(dy);
    if (dx == 0 && dy == 0) t = 1;
    const float d2 = t + o;
    // Near the goal the speed shrinks with the distance: dx = 16 with divisor 16 gives vx = -4.
    // Farther off it is constant and shared between the axes: dx = 300, dy = 400 with speedArea
    // 1024 gives -4.8 and -6.4, floored to -5 and -7.
    if (d2 < speedArea) {
        vx = PetRounding::Nearest(-4.0 * dx / speedDivX);
        vy = PetRounding::Nearest(-4.0 * dy / speedDivY);
    } else {
        const double sx = dx > 0 ? -1 : 1;
        const double sy = dy > 0 ? -1 : 1;
        vx = qint32(std::floor(sx * std::sqrt(double(t) * speedArea / (double(d2) * speedDivX))));
        vy = qint32(std::floor(sy * std::sqrt(double(o) * speedArea / (double(d2) * speedDivY))));
    }
    if (std::abs(dx) <= w / 6 && std::abs(dy) <= h / 6) return 0;
    // 0 is arrived, 1 near, 2 far; GetPetActionFile picks the motion by it. On 1920 × 1080 far
    // begins at 180 pixels, as 180² = 32400.
    return double(d2) >= double(desktop.right) * double(desktop.bottom) / 64 ? 2 : 1;
}

void PetForm::GetIdouDataAuto(qint32 frame) {
    const qint32 group = frame / std::max(1, framesPerDirection);
    switch (group) {
    // Groups 0 to 3 face down, up, left and right. The sideways drift comes up in a third of the
    // draws here, in half of them for left and right, and not at all when signX or signY is 0.
    case 0: watch.sx = qint32(std::trunc(rnd() * 1.5)) * signX; watch.sy = 1; break;
    case 1: watch.sx = qint32(std::trunc(rnd() * 1.5)) * signX; watch.sy = -1; break;
    case 2: watch.sx = -1; watch.sy = qint32(std::trunc(rnd() * 2)) * signY; break;
    case 3: watch.sx = 1; watch.sy = qint32(std::trunc(rnd() * 2)) * signY; break;
    default:
        watch.sx = DirSignRandom(watch.sx);
        watch.sy = DirSignRandom(watch.sy);
        break;
    }
    const bool running = loadedMotion == 2 || loadedMotion == 25;
    const double divX = running ? 8 : 12, divY = running ? 8 : 16;
    // The 2 keeps a moving axis from stalling: a 64 pixel wide pet goes 2 to 7 pixels, or 2 to 9
    // when running.
    vx = qint32(std::trunc(petWidth / divX * rnd() + 2)) * watch.sx;
    vy = qint32(std::trunc(petHeight / divY * rnd() + 2)) * watch.sy;
}

// Half the draws stop the axis, about 35% keep the sign and 15% turn it; a stopped axis can only
// start again with 1.
qint32 PetForm::DirSignRandom(qint32 sign) {
    const double r = rnd();
    if (r > 0.85) return sign == 1 ? -1 : 1;
    if (r >= 0.5) return sign;
    return 0;
}
