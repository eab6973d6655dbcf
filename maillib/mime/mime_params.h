// Header parameters in the form of RFC 2231, as mail programs write names
// that are not plain ASCII: name*=charset'language'%XX..., and a long value
// cut into numbered pieces (name*0*=..., name*1="...").
#pragma once

#include <QString>

namespace MailEasyOutModule {

// The value of parameter name (without "*" or "=") in that form, found
// anywhere in text: its pieces joined in order, percent escapes decoded, read
// in its charset. "" when text has none.
QString ExtendedParamGet(const QString& text, const QString& name);

// The charset a Content-Type value names (its charset parameter, quoted or
// not), in lower case; "" when it names none or what it names is no
// charset's name.
QString CharsetParamGet(const QString& contentType);

}  // namespace MailEasyOutModule
