// Slot 0 of a companion program's test: holds the main program's slot and
// keeps every line one companion sends.
#pragma once

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"

#include <QStringList>

namespace kivotest {

class CompanionMainSlot {
public:
    explicit CompanionMainSlot(int companion) {
        held_ = QOR_Module::ChannelCreate() && QOR_Module::ChannelUseSet(SlotMain, &window_);
        QObject::connect(&window_, &KivoMapWindow::keyDown, [this, companion](int keyCode) {
            int from = -1;
            const QString line = QOR_Module::ChannelDataGet(keyCode, from, 1);
            if (from == companion) lines.append(line);
        });
    }
    ~CompanionMainSlot() { QOR_Module::ChannelClose(SlotMain); }
    CompanionMainSlot(const CompanionMainSlot&) = delete;
    CompanionMainSlot& operator=(const CompanionMainSlot&) = delete;

    bool held() const { return held_; }
    // Waits until the line has come count times.
    bool waitFor(const QString& line, int count, int timeoutMs = 20000) {
        return EventWait::until([&] { return lines.count(line) >= count; }, timeoutMs);
    }
    QStringList lines;

private:
    KivoMapWindow window_;
    bool held_ = false;
};

}  // namespace kivotest
