// The address functions and the wildcard compare: the input's first line is
// one text, the rest the other.
#include "foundation/text/mail_address.h"
#include "foundation/text/wildcard_match.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString all = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = all.indexOf(u'\n');
    const QString a = cut < 0 ? all : all.left(cut);
    const QString b = cut < 0 ? QString() : all.mid(cut + 1);

    AllDEF::AddressNameGet(a);
    AllDEF::MailAddressGet(a, 0);
    AllDEF::MailAddressGet(a, -1);
    AllDEF::AddressLocalGet(a);
    AllDEF::AddressDomainGet(a, 0);
    AllDEF::FirstLineAddressGet(all);
    AllDEF::MailAddressFormat(a, b, -1);
    AllDEF::PetRoomNameGet(a);

    // Each step of the walk makes the list shorter. (The count and the walk
    // may differ: a group's ":" and ";" quote only in the walk.)
    AllDEF::AddressCountGet(b, QStringLiteral(","));
    QString rest = b, element, members;
    while (!rest.isEmpty()) {
        const qsizetype before = rest.size();
        rest = AllDEF::AddressListNext(std::move(rest), element, members, QStringLiteral(","));
        if (rest.size() >= before) std::abort();
    }

    bool malformed = false;
    AllDEF::WildcardMatch(a, b, &malformed);
    AllDEF::WildCardCompare(a, b);
    AllDEF::WildCardCompare(b, a);
    return 0;
}
