// The pet's motion files: the list of its kind, the file for a step, the
// frames and the direction groups.
#include "pet/form/pet_form.h"

#include "pet/pet_texts.h"
#include "platform/my_file_data.h"

#include <QCollator>
#include <QDir>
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
            // A pet named by a start line whose files are not there is told
            // as a pet whose files give no picture is; a size line before
            // any start has nothing to tell.
            if (motionFolder.isEmpty()) {
                ending = true;
                Unload();
            } else {
                tellAndEnd(PetTexts::kNoMotionFiles.arg(petKind, kind.prefix, motionFolder));
            }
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
        // Motion files that give no frame: nothing could ever be shown.
        if (frameCount == 0) {
            tellAndEnd(PetTexts::kNoPicture.arg(petKind, kind.prefix, motionFolder));
            return;
        }
        cycleCount = 0;
        currentFrame = firstFrame;
        redrawRequest = true;
        history = {2, 2};
    }
    stopped = false;
    setTimer1(true, kTickMs);
}

void PetForm::tellAndEnd(const QString& text) {
    ending = true;
    telling = true;
    ports_.sendToMain(PetTexts::kWord + QLatin1Char('\t') + PetTexts::kCannotShowWord + QStringLiteral("\t0"));
    if (ports_.notice && ports_.notice(text)) quitByRequest = true;
    telling = false;
    Unload();
}

int PetForm::PetFileRead(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return 0;
    const QString name = info.fileName();
    const auto tell = [&](const QString& why) {
        if (ports_.log) ports_.log(PetTexts::kBrokenMotionFile.arg(name, why));
    };
    // Only a regular file of a motion file's size is read: a link to a
    // device, a pipe or a huge file is no motion file.
    QByteArray bytes;
    if (!ReadMyFileUpTo(path, bytes, MotionFile::kMaxFileBytes)) {
        tell(QStringLiteral("not a regular file of 1 to %1 bytes").arg(MotionFile::kMaxFileBytes));
        return 0;
    }
    MotionFile::Scan scan = MotionFile::ScanBytes(bytes);
    if (!scan.fault.isEmpty()) tell(scan.fault);
    if (scan.frameCount() == 0) {
        tell(QStringLiteral("no frames"));
        return 0;
    }
    const MotionFile::Bitmap& first = scan.pictures.front();
    // The pet never grows past the desktop: large frames at a large size
    // are made smaller, their shape kept.
    float factor = sizeFactor;
    if (desktop.width() > 0 && desktop.height() > 0)
        factor = std::min({factor, float(desktop.width()) / float(first.width),
                           float(desktop.height()) / float(first.height)});
    petWidth = std::max(1, MotionFile::CellSide(factor, first.width));
    petHeight = std::max(1, MotionFile::CellSide(factor, first.height));
    if (desktop.width() > 0 && desktop.height() > 0) {
        petWidth = std::min(petWidth, desktop.width());
        petHeight = std::min(petHeight, desktop.height());
    }
    // The cells are made before any picture is decoded: only as many as fit.
    const int count = MotionFile::FramesThatFit(scan.frameCount(), petWidth, petHeight);
    if (count < scan.frameCount()) tell(QStringLiteral("only %1 frames of %2 × %3 fit").arg(count).arg(petWidth).arg(petHeight));
    if (count == 0) return 0;
    scan.pictures.resize(size_t(count));
    scan.masks.resize(size_t(count));
    if (ports_.stripPaint) ports_.stripPaint(bytes, scan, petWidth, petHeight);
    keepOnDesktop();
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
