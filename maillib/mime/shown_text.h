// The text a reader is shown of a mail, for searching it: what its display
// files give, built in memory without writing them.
#pragma once

#include <QByteArray>

class Table;

namespace MailEasyOutModule {

// The decoded text of every text part of mail, and of every HTML part
// without its markup, in Shift-JIS, the parts' texts one after another with
// CR LF between them. parts is scratch space for the part rows the scan
// lists (reused from mail to mail by a caller that reads many).
QByteArray ShownText(const QByteArray& mail, Table& parts);

}  // namespace MailEasyOutModule
