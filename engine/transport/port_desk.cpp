/*
 * Moves a port's listening sockets from the program that holds them to the engine that serves
 * them. Twins, on the engine's side, sends the Request text through the desk at Path; PortOf reads
 * the port back out of such a text, and Answer packs the holder's sockets for the reply. An empty
 * reply makes Twins open the port itself.
 */
#include "engine/transport/port_desk.h"

#include "platform/kivo_map_folder.h"

#include <poll.h>
#include <unistd.h>

namespace PortDesk {

namespace {

const QByteArray kWord = QByteArrayLiteral("PORT ");

bool AnyReadable(const std::vector<int>& fds) {
    std::vector<pollfd> set;
    for (int fd : fds)
        if (fd >= 0) set.push_back({fd, POLLIN, 0});
    return !set.empty() && ::poll(set.data(), nfds_t(set.size()), 0) > 0;
}

}  // namespace

QString Path() { return KivoMapFolder::current() + QStringLiteral("/ports"); }

QByteArray Request(int port) { return kWord + QByteArray::number(port); }

int PortOf(const QByteArray& request) {
    if (!request.startsWith(kWord)) return 0;
    bool ok = false;
    const int port = request.mid(kWord.size()).toInt(&ok);
    // "PORT 110" gives 110, while "PORT 70000" and "PORT x" give 0.
    return ok && port > 0 && port < 65536 ? port : 0;
}

DescriptorDesk::Parcel Answer(LoopbackTwins* twins) {
    if (!twins) return {};
    twins->retake();
    DescriptorDesk::Parcel parcel{twins->handOverText(), {}};
    for (int fd : twins->fds())
        if (fd >= 0) parcel.fds.push_back(fd);
    return parcel;
}

std::unique_ptr<LoopbackTwins> Twins(int port, const std::vector<int>& wakeFds) {
    // Captured by value, so the copy given to LoopbackTwins does not depend on this call's
    // arguments.
    const auto ask = [port, wakeFds] { return DescriptorDesk::Ask(Path(), Request(port), wakeFds); };
    std::optional<DescriptorDesk::Parcel> handed = ask();
    // A wake wins even over a full answer, whose descriptors are then ours to close.
    if (AnyReadable(wakeFds)) {
        if (handed)
            for (int fd : handed->fds) ::close(fd);
        return nullptr;
    }
    // An empty answer: the main program does not hold that port.
    if (!handed || handed->text.isEmpty()) {
        if (handed)
            for (int fd : handed->fds) ::close(fd);
        return std::make_unique<LoopbackTwins>(port);
    }
    return std::make_unique<LoopbackTwins>(port, std::move(*handed), ask);
}

}  // namespace PortDesk
