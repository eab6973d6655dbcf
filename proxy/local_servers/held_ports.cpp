#include "proxy/local_servers/held_ports.h"

#include "engine/transport/loopback_twins.h"
#include "engine/transport/port_desk.h"
#include "platform/descriptor_desk.h"
#include "platform/kivo_map_folder.h"

#include <QCoreApplication>
#include <QPointer>

#include <map>
#include <memory>

namespace HeldPorts {

namespace {

struct Held {
    std::map<int, std::unique_ptr<LoopbackTwins>> twins;  // by port
    int port[2] = {0, 0};                                  // POP3, SMTP
    QPointer<DescriptorDesk::Desk> desk;
};

Held& held() {
    static Held h;
    return h;
}

// An engine's listener asks for a port's sockets (again every few seconds
// while another program holds one of them).
DescriptorDesk::Parcel Answer(const QByteArray& request) {
    Held& h = held();
    const auto it = h.twins.find(PortDesk::PortOf(request));
    return PortDesk::Answer(it == h.twins.end() ? nullptr : it->second.get());
}

void OpenDesk(Held& h) {
    if (h.desk || KivoMapFolder::ensure().isEmpty()) return;
    // Gone with the application: the port sockets themselves stay open to the end.
    h.desk = new DescriptorDesk::Desk(PortDesk::Path(), Answer, QCoreApplication::instance());
}

}  // namespace

void Hold(bool smtp, int port) {
    Held& h = held();
    OpenDesk(h);
    h.port[smtp ? 1 : 0] = port;
    if (port > 0 && !h.twins.count(port)) h.twins[port] = std::make_unique<LoopbackTwins>(port);
    std::erase_if(h.twins, [&h](const auto& entry) { return entry.first != h.port[0] && entry.first != h.port[1]; });
}

void LetGo() {
    Held& h = held();
    h.twins.clear();
    h.port[0] = h.port[1] = 0;
}

}  // namespace HeldPorts
