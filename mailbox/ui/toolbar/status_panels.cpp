/*
 * Builds the five panels into the given bar and keeps their texts current. The two count panels
 * are a picture and a label side by side in one box, the message label takes the spare width, and
 * date and time sit at the right end. Counts and messages come from outside through countSet and
 * messageSet; date and time come from the object's own timer.
 */
#include "mailbox/ui/toolbar/status_panels.h"

#include "foundation/tables/image_list_file.h"
#include "foundation/text/station_clock.h"
#include "foundation/ui/station_pictures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace {

// The time is shown without seconds, so a tick every ten seconds leaves the shown minute about ten
// seconds behind at the worst.
constexpr int kClockMs = 10000;
constexpr int kPictureSize = 16;

}  // namespace

StatusPanels::StatusPanels(QStatusBar* bar) : QObject(bar) {
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const char* keys[] = {"RecvMail", "SendMail"};
    const char16_t* words[] = {u"受信", u"送信"};
    for (int side = 0; side < 2; ++side) {
        auto* box = new QWidget(bar);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(2, 0, 2, 0);
        row->setSpacing(3);
        pictures_[side] = new QLabel(box);
        panels_[side] = new QLabel(QString::fromUtf16(words[side]), box);
        panels_[side]->setObjectName(QString::fromLatin1(keys[side]));
        row->addWidget(pictures_[side]);
        row->addWidget(panels_[side]);
        bar->addWidget(box);
    }
    panels_[2] = new QLabel(QStringLiteral("起動中です。しばらくお待ちください・・・"), bar);
    bar->addWidget(panels_[2], 1);
    panels_[3] = new QLabel(bar);
    panels_[4] = new QLabel(bar);
    bar->addPermanentWidget(panels_[3]);
    bar->addPermanentWidget(panels_[4]);
    // Sets the first pictures: the stored keys are still empty, so both calls get past the
    // comparison in countSet. The labels of both sides must exist by now.
    countSet(0, panels_[0]->text(), QStringLiteral("MAIL0RECV"));
    countSet(1, panels_[1]->text(), QStringLiteral("MAIL0SEND"));
    clock_ = new QTimer(this);
    connect(clock_, &QTimer::timeout, this, &StatusPanels::clockShow);
    clock_->start(kClockMs);
    // The timer's first tick comes only after ten seconds, so the panels are filled once here.
    clockShow();
}

void StatusPanels::countSet(int side, const QString& text, const QString& pictureKey) {
    if (side < 0 || side > 1) return;
    panels_[side]->setText(text);
    // The text is set on each call, the picture only when its key differs from the last one.
    if (pictureKeys_[side] == pictureKey) return;
    pictureKeys_[side] = pictureKey;
    const QIcon icon = StationPictures::Picture(SharedTreeImageList(), pictureKey);
    pictures_[side]->setPixmap(icon.pixmap(kPictureSize, kPictureSize));
}

void StatusPanels::messageSet(const QString& text) { panels_[2]->setText(text); }

// Panels count from 1 to 5 and the number is not checked: text(3) reads panels_[2], the message.
QString StatusPanels::text(int panel) const { return panels_[panel - 1]->text(); }

void StatusPanels::clockShow() {
    const QDateTime now = StationClock::Now();
    panels_[3]->setText(now.toString(QStringLiteral("yyyy/MM/dd")));
    panels_[4]->setText(now.toString(QStringLiteral("HH:mm")));
}
