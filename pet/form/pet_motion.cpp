// The pet's motion files: the list of its kind, the file for a step, the
// frames and the direction groups.
#include "pet/form/pet_form.h"

#include "pet/pet_texts.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

using PetCommand::Flag;

void PetForm::MotionListFill(const QString& searchBase) {
    motionList.clear();
    const QFileInfo base(searchBase);
    QDir dir(base.path());
    const QString pattern = base.fileName() + QLatin1Char('*') + PetTexts::kMotionExtension;
    dir.setNameFilters({pattern});
    dir.setFilter(QDir::Files | QDir::Hidden);
    for (const QString& name : dir.entryList()) motionList.push_back({name, MotionFile::MotionNumber(name)});
    // Ascending, letter case aside, as the list box keeps its items.
    std::stable_sort(motionList.begin(), motionList.end(), [](const MotionItem& a, const MotionItem& b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
}

void PetForm::GetComDataWait(qint32 flags) {
    if (ended) return;
    if (flags & (Flag::kStart | Flag::kSize)) {
        const MotionFile::Kind kind = MotionFile::PetKindPrefixGet(petKind);
        speedDivX = speedDivY = kind.divisor;
        loadedName.clear();
        if (flags & Flag::kStart) MotionListFill(motionFolder + kind.prefix);
        if (motionList.empty()) {
            ending = true;
            Unload();
            return;
        }
        ports_.randomize();
        PetAutoSinaSet();
        PetMailSinaSet();
        currentStep = 0;
        loadedMotion = 0;
        goalMotion = 0;
        frameCount = 0;
        currentStep = GetPetAction(0);
        if (frameCount == 0) return;
        cycleCount = 0;
        currentFrame = firstFrame;
        redrawRequest = true;
        history = {2, 2};
    }
    stopped = false;
    setTimer1(true, kTickMs);
}

int PetForm::PetFileRead(const QString& path) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) return 0;
    const MotionFile::Scan scan = MotionFile::ScanBytes(bytes);
    const QString name = QFileInfo(path).fileName();
    if (!scan.fault.isEmpty() && ports_.log) ports_.log(PetTexts::kBrokenMotionFile.arg(name, scan.fault));
    const int count = scan.frameCount();
    const auto first = std::find_if(scan.pictures.begin(), scan.pictures.begin() + count,
                                    [](const MotionFile::Bitmap& b) { return b.width > 0; });
    if (count == 0 || first == scan.pictures.begin() + count) {
        if (ports_.log) ports_.log(PetTexts::kBrokenMotionFile.arg(name, QStringLiteral("no frames")));
        return 0;
    }
    petWidth = std::max(1, MotionFile::CellSide(sizeFactor, first->width));
    petHeight = std::max(1, MotionFile::CellSide(sizeFactor, first->height));
    if (ports_.stripPaint) ports_.stripPaint(bytes, scan, petWidth, petHeight);
    pet.right = pet.left + petWidth;
    pet.bottom = pet.top + petHeight;
    ports_.petWindowPlace(pet);
    speedArea = float(petWidth) * float(petHeight) / 4;
    return count;
}

QString PetForm::GetPetActionFile(qint32 action, qint32& motion, qint32& direction, qint32& sx, qint32& sy) {
    sx = sy = 0;
    if (motionList.empty()) return {};
    qint32 wanted = action;
    if (action == kAnyMotion) {
        const auto k = std::min(size_t(std::trunc(rnd() * double(motionList.size()))), motionList.size() - 1);
        motion = motionList[k].number;
        return motionList[k].name;
    }
    if (action == kGoHome || action == kGoCentre) {
        SetChkPoint(action);
        const qint32 way = GetIdouData();
        wanted = way == 2 ? 2 : way == 1 ? 1 : action == kGoCentre ? 21 : 3;
        const double centreX = pet.left + petWidth / 2.0;
        const double centreY = pet.top + petHeight / 2.0;
        if (wanted == 3) {
            if (walkMode == 0)
                direction = rnd() > 0.75 ? (centreX <= goalX ? 3 : 2) : 0;
            else if (walkMode == 1 || walkMode == 4)
                direction = rnd() > 0.5 ? 3 : 0;
            else
                direction = rnd() > 0.5 ? 2 : 0;
        } else if (wanted == 21) {
            direction = kRandomDirection;
        } else {
            if (std::abs(vy) < std::abs(vx) * (rnd() * 0.8 + 1))
                direction = centreX <= goalX ? 3 : 2;
            else
                direction = centreY > goalY ? 1 : 0;
            sx = centreX > goalX ? -1 : centreX < goalX ? 1 : 0;
            sy = centreY > goalY ? -1 : centreY < goalY ? 1 : 0;
        }
    }
    for (const MotionItem& item : motionList) {
        if (item.number == wanted) {
            motion = item.number;
            return item.name;
        }
    }
    motion = motionList.back().number;
    return motionList.back().name;
}

qint32 PetForm::PetActionPosSet(qint32 direction, qint32& frame) {
    const qint32 per = std::max(1, framesPerDirection);
    qint32 group = direction;
    if (direction == kRandomDirection) group = PetDirSet(frame / per);
    qint32 result = group * per;
    // A direction the motion has no group for starts at its first frame.
    if (result >= frameCount || result < 0) result = 0;
    frame = result;
    return result;
}

qint32 PetForm::PetDirSet(qint32 direction) {
    if (rnd() > 0.75) {
        if (direction == 0 || direction == 1) return rnd() < 0.5 ? 3 : 2;
        if (direction == 2 || direction == 3) return rnd() < 0.5 ? 1 : 0;
    }
    return direction;
}
