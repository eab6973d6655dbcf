/*
 * Checks the address in a fixed order and stops at the first test that fails: blank or
 * placeholder, then not a web address, then a reserved example host.
 */
#include "mailbox/board/board_address.h"

#include "foundation/tables/default_files.h"

#include <QUrl>

namespace BoardAddress {

namespace {

const QString kNotSet = QStringLiteral(
    "伝言板のアドレスがまだ設定されていません。\n"
    "伝言板を使うときは、%1 の一行目に伝言板のアドレス（http:// か https:// で始まるもの）を書いてください。");
const QString kNotWeb = QStringLiteral(
    "伝言板のアドレス「%1」はウェブのアドレス（http:// か https:// で始まるもの）ではないため開けません。\n"
    "%2 の一行目を直してください。");

// Names set aside for examples (RFC 2606): never a family's board.
bool exampleHost(const QString& host) {
    for (const char* name : {"example", "example.com", "example.net", "example.org"}) {
        const QString reserved = QString::fromLatin1(name);
        if (host == reserved || host.endsWith(QLatin1Char('.') + reserved)) return true;
    }
    return false;
}

}  // namespace

QString Refusal(const QString& address, const QString& file) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(DefaultFiles::DengonDefaultAddress(), Qt::CaseInsensitive) == 0)
        return kNotSet.arg(file);
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // An address without a scheme parses as a relative path and ends here. One arg call fills both
    // markers, so a %1 inside the address is not replaced.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return kNotWeb.arg(trimmed, file);
    if (exampleHost(url.host().toLower())) return kNotSet.arg(file);
    return {};
}

}  // namespace BoardAddress
