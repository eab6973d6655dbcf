// The main program's parts and the one place they are joined. Building a
// Station installs every port, hook and window of the station (Station::Wire,
// in station.cpp, is the list a reader scans); destroying it gives each back
// to its default. What is still left at its default is a stand-in named in
// docs/programs/kivomail.md.
#pragma once

#include "proxy/intake/station_companion_services.h"
#include "proxy/local_servers/local_server_handlers.h"
#include "proxy/programs/station_users.h"
#include "proxy/station_mailbox.h"
#include "proxy/receive/receive_line_handlers.h"
#include "proxy/receive/receive_run.h"
#include "proxy/ui/proxy_form.h"
#include "proxy/ui/station_receive_services.h"
#include "proxy/ui/tray_icon.h"
#include "store/ui/effect_sound_output.h"

#include <memory>

class UserDialogHost;

class Station {
public:
    Station();
    ~Station();
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    ProxyForm& form() { return form_; }
    StationCompanionServices& services() { return services_; }
    LocalServerHandlers& localServers() { return localServers_; }

private:
    void Wire();
    void WireSettings();
    static void Unwire();
    StationMailboxCalls MailboxCalls();

    EffectSoundOutput sounds_;
    // The mailbox window stands above the main program: the wiring holds it
    // through its port.
    std::unique_ptr<StationMailbox> mailbox_;
    std::unique_ptr<UserDialogHost> userDialogs_;
    StationUserForms userForms_;
    SystemTrayIcon tray_;
    StationCompanionServices services_;
    LocalServerHandlers localServers_;
    ReceiveLineHandlers engineHandlers_;
    ProxyForm form_;
    StationReceiveServices receiveServices_;
    ReceiveRun receiveRun_;
};
