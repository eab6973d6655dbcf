// The pet window's clicks, the menu and the balloon's geometry.
#include "pet/form/pet_form.h"
#include "pet/form/pet_rounding.h"

#include "pet/pet_texts.h"

#include <cmath>

// Turns presses on the pet window into a played reaction or the menu, and works out where the
// balloon stands. A left press is only noted; the release plays a random motion unless a drag came
// between. A right press locks the pet window, moves the scenario to the menu's steps, measures
// the balloon and shows it. The chosen entry then unloads the balloon, acts and, unless it leads
// to the end, unlocks the window and restarts at step 0. The measuring must come before the
// showing, which reads its results.
void PetForm::MousePress(bool rightButton) {
    if (!petWindowEnabled || ended) return;
    if (rightButton)
        PetMenuCall(0);
    else
        clickPending = true;
}

void PetForm::MouseDrag() {
    if (!petWindowEnabled || ended) return;
    clickPending = false;
    dragging = true;
    if (ports_.systemDrag) ports_.systemDrag();
}

void PetForm::MouseDragEnd() {
    if (!dragging) return;
    dragging = false;
    PicRedrow();
}

void PetForm::MouseRelease() {
    if (!clickPending) return;
    clickPending = false;
    PetClickAction();
}

void PetForm::PetClickAction() {
    struct Reaction {
        qint32 motion;
        int spread;
        int least;
    };
    static const Reaction reactions[] = {{31, 2, 1}, {4, 2, 2},  {10, 2, 3}, {21, 5, 1},
                                         {16, 2, 1}, {2, 3, 2},  {1, 3, 2},  {28, 2, 1}};
    const Reaction& r = reactions[qBound(0, int(std::trunc(rnd() * 8)), 7)];
    // Gives least to least + spread - 1 cycles: {21, 5, 1} with a draw of 0.5 plays motion 21 for
    // 2 + 1 = 3 cycles.
    const qint32 cycles = qint32(std::trunc(rnd() * r.spread)) + r.least;
    PicRedrow();
    if (ports_.beep) ports_.beep();
    PetWaitRelese(r.motion, cycles);
}

void PetForm::PetMenuCall(qint32 entry) {
    petWindowEnabled = false;
    ports_.petWindowEnable(false);
    if (ending) return;
    PetMenuSinaSet();
    // Must be asked before GetPetAction(5) moves currentStep: from the mail steps (13 on) entry 2
    // is preselected.
    if (currentStep > 12) entry = 2;
    currentStep = GetPetAction(5);
    const QString text = PetTexts::kMenuTitle + PetTexts::kLineBreak +
                         PetTexts::kMenuEntries.join(PetTexts::kLineBreak);
    PetMsgRectSet(pet, text);
    PetMsgColorSet({192, 192, 255});
    PetFontColorSet({0, 0, 255});
    PetMsgStart(1, entry);
}

void PetForm::PetMenuAction(qint32 index) {
    if (ended) return;
    if (balloonLoaded) {
        balloonLoaded = false;
        ports_.balloonUnload();
    }
    switch (index) {
    case 0: PetReFresh(); break;
    case 1: PetSetCall(kReqMailSend, 0); break;
    case 2: case 3: case 4: case 5: PetSetCall(kReqPopUp, qint16(index - 2)); break;
    case 6: PetSetCall(kReqDetail, 0); break;
    case 7: PetSetCall(kReqSet, 0); break;
    case 8:
        if (QueryUnload(false)) Unload();
        break;
    case 9: PetSetCall(kReqEnd, 0); break;
    default: break;
    }
    // Entries 8 and 9 leave the window locked and the step alone, so a farewell begun by
    // QueryUnload is not cut off by step 0.
    if (index == 8 || index == 9 || ended) return;
    currentStep = GetPetAction(0);
    petWindowEnabled = true;
    ports_.petWindowEnable(true);
}

void PetForm::PetMsgRectSet(const PetRect& p, const QString& message) {
    PetBalloon& b = balloon_;
    b.lines = message.split(PetTexts::kLineBreak);
    const qint32 pw = p.right - p.left;
    const QSize text = ports_.textSize(message);
    b.textWidth = text.width() + 20;
    b.textHeight = text.height() + 20;
    const qint32 W = b.textWidth, H = b.textHeight;
    // The right edge is tested first, so a balloon that fits on neither side goes left. A pet at
    // 500 to 564 with W = 200 on a 1920 wide desktop gets 1: tipX is 100, the window starts at 500
    // + 32 - 100 = 432, and the tip meets the pet's centre at 532.
    horizontalPlacement = desktop.right <= p.right + W ? 2 : p.left - W > 0 ? 1 : 0;
    b.below = !(p.top - H > 0);
    b.boxOffset = horizontalPlacement == 0 ? PetRounding::FloorHalf(pw) : 0;
    b.boxRight = W + b.boxOffset;
    b.tailHeight = b.below ? 20 : 0;
    b.boxBottom = H + b.tailHeight;
    int tipX, base1, base2;
    switch (horizontalPlacement) {
    case 0: tipX = 0, base1 = b.boxOffset + 10, base2 = b.boxOffset + 30; break;
    case 1: tipX = PetRounding::FloorHalf(b.boxRight), base1 = tipX - 10, base2 = tipX + 10; break;
    default: tipX = PetRounding::FloorHalf(pw) + b.boxRight, base1 = b.boxRight - 10, base2 = b.boxRight - 30; break;
    }
    const int tipY = b.below ? 0 : b.boxBottom + 20;
    const int baseY = b.below ? b.tailHeight + 10 : b.boxBottom - 10;
    b.tail[0] = QPoint(tipX, tipY);
    b.tail[1] = QPoint(base1, baseY);
    b.tail[2] = QPoint(base2, baseY);
    PetRect& r = b.window;
    switch (horizontalPlacement) {
    case 0: r.left = p.left + PetRounding::FloorHalf(pw) + tipX + 20, r.right = r.left + b.boxRight; break;
    case 1: r.left = p.left + PetRounding::FloorHalf(pw) - tipX, r.right = r.left + b.boxRight; break;
    default: r.left = p.left + PetRounding::FloorHalf(pw) - tipX - 20, r.right = r.left + tipX; break;
    }
    if (b.below) {
        r.top = p.bottom + 5;
        r.bottom = r.top + b.boxBottom;
    } else {
        r.top = p.top - tipY - 5;
        r.bottom = r.top + tipY;
    }
}

void PetForm::PetMsgStart(qint32 menuMode, qint32 preselected) {
    balloon_.menuMode = menuMode;
    balloon_.preselected = preselected;
    balloon_.y0 = balloon_.below ? 30 : 10;
    const int lines = std::max<int>(1, int(balloon_.lines.size()));
    // Takes off the 20 pixels of margin PetMsgRectSet added: a textHeight of 196 with 11 lines
    // gives 16 each.
    balloon_.lineHeight = PetRounding::Nearest((balloon_.textHeight - 20) / double(lines));
    balloonLoaded = true;
    ports_.balloonShow(balloon_);
}
