// A main window for the timed jobs that records what they ask of it: the
// caption, the buttons' texts, the clicks, the tray pictures in order.
#pragma once

#include "proxy/core/main_form_port.h"

#include <QStringList>

namespace kivotest {

// Registers itself as the main form port for as long as it lives, so the code under test reaches
// it through ProxyModule and its calls end up in public fields that a test can compare. Captions
// and switches keep the last value, clicks are counted, and tray pictures and flashes are lists in
// call order. The options it hands out are the shared ones, so two instances at a time would
// overwrite each other's settings.
class RecordingMainForm : public MainFormPort {
public:
    // The station's options start at their defaults and are put back at the end.
    RecordingMainForm() {
        // options is a reference to the shared object, so this overwrites that object's contents
        // and rebinds nothing.
        options = ProxyOptions{};
        ProxyModule::MainFormPortSet(this);
    }
    ~RecordingMainForm() override {
        // Withdrawn while the fields still exist, so the port is not left pointing at a destroyed
        // form.
        ProxyModule::MainFormPortSet(nullptr);
        options = ProxyOptions{};
    }
    RecordingMainForm(const RecordingMainForm&) = delete;
    RecordingMainForm& operator=(const RecordingMainForm&) = delete;

    ProxyOptions& Options() override { return options; }
    QString Tag() const override { return QStringLiteral("Kivo Ｍａｉｌ"); }
    QString Caption() const override { return caption; }
    void CaptionSet(const QString& c) override { caption = c; }
    void RecvCaptionSet(const QString& c) override { recvCaption = c; }
    void RecvToolTipSet(const QString& t) override { recvTip = t; }
    void SendCaptionSet(const QString& c) override { sendCaption = c; }
    void SendEnabledSet(bool e) override { sendEnabled = e; }
    void RecvClick() override {
        // Counted before the hook runs, so onRecv already sees its own click. The hook is
        // optional, and calling an empty std::function would throw.
        ++recvClicks;
        if (onRecv) onRecv();
    }
    void SendClick() override { ++sendClicks; }
    void EndClick() override { ++endClicks; }
    void PopUpButtonSet(int v) override { popUpButton = v; }
    void TrayPictureSet(const QString& key) override { trayPictures << key; }
    void CaptionFlash(bool on) override { flashes << on; }
    void TreeRangeChange() override { ++rangeChanges; }
    void MailboxShow() override { ++mailboxShows; }
    TickTimer& IntervalTimer() override { return interval; }
    TickTimer& FlashTimer() override { return flash; }
    TickTimer& DelayTimer() override { return delay; }

    ProxyOptions& options = MainOptions::Current();
    QString caption = QStringLiteral("Kivo Ｍａｉｌ");
    QString recvCaption = QStringLiteral("受信");
    QString recvTip;
    int mailboxShows = 0;
    QString sendCaption = QStringLiteral("送信");
    bool sendEnabled = false;
    int recvClicks = 0;
    int sendClicks = 0;
    int endClicks = 0;
    int rangeChanges = 0;
    int popUpButton = 0;
    QStringList trayPictures;
    QList<bool> flashes;
    std::function<void()> onRecv;
    ManualTickTimer interval;
    ManualTickTimer flash;
    ManualTickTimer delay;
};

}  // namespace kivotest
