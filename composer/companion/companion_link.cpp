/*
 * Holds a companion program's end of the channel to the main program. A second start finds the
 * slot taken, sends one active line and leaves; a first start claims the slot with the link's own
 * window, and its later lines go out under that slot. What arrives shows as a key press of that
 * window, is read from the channel and passed on as a signal.
 */
#include "composer/companion/companion_link.h"

#include "composer/companion/companion_texts.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"

#include <cstdio>

namespace CompanionTexts {

QString AnnounceLine(const QString& word, int slot) {
    // The slot is padded to four digits: slot 7 gives the word, a TAB and 0007.
    return word + QLatin1Char('\t') + QStringLiteral("%1").arg(slot, 4, 10, QLatin1Char('0'));
}

}  // namespace CompanionTexts

CompanionLink::CompanionLink(int slot, QObject* parent) : QObject(parent), slot_(slot) {
    connect(&window_, &KivoMapWindow::keyDown, this, &CompanionLink::onKeyDown);
}

CompanionLink::~CompanionLink() { release(); }

bool CompanionLink::OtherInstanceRunning(int slot) { return KivoMapActiveChk(slot) != 0; }

void CompanionLink::AnnounceActiveOnly(int slot) {
    QOR_Module::ChannelDataSet(slot, CompanionTexts::AnnounceLine(ChannelWord::Active, slot), SlotMain);
}

bool CompanionLink::SecondStart(int slot) {
    if (!OtherInstanceRunning(slot)) return false;
    AnnounceActiveOnly(slot);
    return true;
}

bool CompanionLink::announceActive() {
    if (!QOR_Module::ChannelCreate() || !QOR_Module::ChannelUseSet(slot_, &window_)) {
        if (notice_)
            notice_(CompanionTexts::kMainNotRunning);
        else
            std::fprintf(stderr, "%s\n", qPrintable(CompanionTexts::kMainNotRunning));
        return false;
    }
    // Set only once both channel steps have succeeded, so release() never closes a slot this link
    // was refused.
    registered_ = true;
    QOR_Module::ChannelDataSet(slot_, CompanionTexts::AnnounceLine(ChannelWord::Active, slot_), SlotMain);
    return true;
}

void CompanionLink::announceQuit() {
    // The quit line has to go out before release() gives up the slot it is sent from.
    QOR_Module::ChannelDataSet(slot_, CompanionTexts::AnnounceLine(ChannelWord::Quit, slot_), SlotMain);
    release();
}

void CompanionLink::release() {
    if (!registered_) return;
    // Cleared before the close, so announceQuit() followed by the destructor closes the slot once.
    registered_ = false;
    QOR_Module::ChannelClose(slot_);
}

void CompanionLink::ack() { QOR_Module::ChannelDataSet(slot_, ChannelWord::Ack, SlotMain); }

bool CompanionLink::sendToMain(const QString& line) { return QOR_Module::ChannelDataSet(slot_, line, SlotMain); }

QChar CompanionLink::Selector(const QString& line, bool foldCase) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty()) return {};
    return foldCase ? trimmed.front().toUpper() : trimmed.front();
}

void CompanionLink::onKeyDown(int keyCode) {
    int sender = -1;
    const QString line = QOR_Module::ChannelDataGet(keyCode, sender, 1);
    if (line.isEmpty()) return;
    // Only the main program gives the companions work.
    if (sender != SlotMain) return;
    emit lineArrived(line);
}
