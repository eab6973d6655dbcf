// The composer's slot held by the test: KivoMail takes the composer for
// running once it has heard from it, and what it asks of the composer comes
// here and is answered as the composer answers it. At its end KivoMail tells
// the composer to quit and waits for its slot to go (reading the engine's
// lines meanwhile), at most a while. Released at its end.
#pragma once

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "tests/support/station_waits.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <utility>

namespace kivotest {

class ComposerSlot {
public:
    ComposerSlot() {
        held_ = QOR_Module::ChannelCreate() && QOR_Module::ChannelUseSet(SlotMailS, &window_);
        QObject::connect(&window_, &KivoMapWindow::keyDown, [this](int key) {
            int sender = 0;
            const QString line = QOR_Module::ChannelDataGet(key, sender, 1);
            if (line.isEmpty()) return;
            lines_ << line;
            QOR_Module::ChannelDataSet(SlotMailS, ChannelWord::Ack, SlotMain);
        });
    }
    ~ComposerSlot() { release(); }
    ComposerSlot(const ComposerSlot&) = delete;
    ComposerSlot& operator=(const ComposerSlot&) = delete;

    bool held() const { return held_; }
    // Tells KivoMail the composer runs, before it has asked anything of it.
    bool announce() const { return held_ && QOR_Module::ChannelDataSet(SlotMailS, ChannelWord::Active, SlotMain); }
    // KivoMail told the composer to quit (its end).
    bool quitTold() const { return lines_.contains(ChannelWord::Quit); }
    void release() {
        if (held_) QOR_Module::ChannelClose(SlotMailS);
        held_ = false;
    }
    // What the composer was asked to write (its other lines are the end's).
    QStringList sends() const { return lines_.filter(QRegularExpression(QStringLiteral("^Send\t"))); }
    // The n-th request once it came: the mail file it names and its mode
    // (1 reply, 2 forward); "" when none came.
    std::pair<QString, int> request(int n) {
        EventWait::until([&] { return sends().size() > n; }, kRoadWaitMs);
        const QStringList fields = sends().value(n).split(u'\t');
        return {QFileInfo(fields.value(1)).fileName(), fields.value(4).toInt()};
    }

private:
    KivoMapWindow window_;
    QStringList lines_;
    bool held_ = false;
};

}  // namespace kivotest
