#include "companion/companion_link.h"

#include "companion/companion_texts.h"
#include "foundation/channel/channel_folder_refusal.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"

#include <QThread>

#include <cstdio>
#include <utility>

namespace CompanionTexts {

QString AnnounceLine(const QString& word, int slot) {
    return word + QLatin1Char('\t') + QStringLiteral("%1").arg(slot, 4, 10, QLatin1Char('0'));
}

}  // namespace CompanionTexts

namespace {

// How often a held end looks whether the dialogs have gone, and how long it
// waits for them before it is handed over all the same.
constexpr int kSettleTickMs = 20;
constexpr int kSettleTries = 10000 / kSettleTickMs;

std::function<void()>& dialogCloser() {
    static std::function<void()> closer;
    return closer;
}

// The main program's end order, in any case: "Q" or "Quit".
bool endOrder(const QString& line) { return CompanionLink::Selector(line, true) == QLatin1Char('Q'); }

bool& mainLoopRuns() {
    static bool runs = true;
    return runs;
}

// The program's main loop runs this handler, not a dialog's or a menu's loop
// inside one of its handlers, nor a dialog's loop the start opened before
// the main loop (the start itself runs no loop).
bool inMainLoop() { return QThread::currentThread()->loopLevel() <= (mainLoopRuns() ? 1 : 0); }

}  // namespace

CompanionLink::CompanionLink(int slot, QObject* parent) : QObject(parent), slot_(slot) {
    connect(&window_, &KivoMapWindow::keyDown, this, &CompanionLink::onKeyDown);
    settle_.setInterval(kSettleTickMs);
    connect(&settle_, &QTimer::timeout, this, &CompanionLink::deliverHeld);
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

bool CompanionLink::MakesChannel(int slot) { return slot == SlotFace || slot == SlotMopsel; }

void CompanionLink::refuse(const QString& text) {
    if (notice_)
        notice_(text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

bool CompanionLink::AnnounceActive() {
    // A folder the station refuses is said as such: the main program may run
    // and still not be reached through it.
    if (const QString refused = ChannelFolderRefusal::Check(); !refused.isEmpty()) {
        refuse(refused);
        return false;
    }
    if ((joinsMain_ && !KivoMapActiveChk(SlotMain)) || !QOR_Module::ChannelUseSet(slot_, &window_)) {
        refuse(CompanionTexts::kMainNotRunning);
        return false;
    }
    registered_ = true;
    QOR_Module::ChannelDataSet(slot_, CompanionTexts::AnnounceLine(ChannelWord::Active, slot_), SlotMain);
    return true;
}

void CompanionLink::AnnounceQuit() {
    QOR_Module::ChannelDataSet(slot_, CompanionTexts::AnnounceLine(ChannelWord::Quit, slot_), SlotMain);
    release();
}

void CompanionLink::release() {
    if (!registered_) return;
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

void CompanionLink::SetDialogCloser(std::function<void()> closer) { dialogCloser() = std::move(closer); }

void CompanionLink::SetMainLoopRuns(bool runs) { mainLoopRuns() = runs; }

void CompanionLink::onKeyDown(int keyCode) {
    int sender = -1;
    const QString line = QOR_Module::ChannelDataGet(keyCode, sender, 1);
    if (line.isEmpty()) return;
    // Only the main program gives the companions work.
    if (sender != SlotMain) return;
    if (held_.isEmpty() && (inMainLoop() || !endOrder(line))) {
        emit lineArrived(line);
        return;
    }
    held_.append(line);
    if (settle_.isActive()) return;
    settleTries_ = 0;
    if (dialogCloser()) dialogCloser()();
    settle_.start();
}

void CompanionLink::deliverHeld() {
    // Each tick asks again: a dialog's caller may open the next one.
    if (!inMainLoop() && ++settleTries_ < kSettleTries) {
        if (dialogCloser()) dialogCloser()();
        return;
    }
    settle_.stop();
    const QStringList lines = std::exchange(held_, {});
    for (const QString& line : lines) emit lineArrived(line);
}

void CompanionLink::endNow() {
    settle_.stop();
    // A held line list always starts with an end order.
    if (held_.isEmpty()) held_.append(QStringLiteral("Q"));
    const QStringList lines = std::exchange(held_, {});
    for (const QString& line : lines) emit lineArrived(line);
}
