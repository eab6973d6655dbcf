// The style sheets and SVG pictures a mail page asks the browser for, given
// standing still: the browser's request for such a local file (a part of
// the mail, a sheet it imports, a picture the composer's family chose) goes
// to a stilled copy in the work folder instead (HtmlStill). The file itself
// is never changed; other pictures stand still by the browser's own switch
// (MailWebPage::KeepPicturesStill).
#pragma once

#include <QUrl>

class QWebEngineUrlRequestInfo;

namespace MailViewing {

// Whether the address is one of the stilled copies: a view lets it load.
bool IsStilledCopy(const QUrl& url);

// For a request a view allows: a style sheet or an SVG picture is sent to
// its stilled copy, written anew; one that cannot be stilled (too large,
// unreadable, not in an ASCII-compatible encoding, a compressed SVG) is
// refused. Any other request goes on as it is.
void GiveStilled(QWebEngineUrlRequestInfo& info);

}  // namespace MailViewing
