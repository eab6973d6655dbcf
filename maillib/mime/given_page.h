// The page an HTML view gives the browser: the page file as the station
// wrote it (the mail's page, decoded), read once, the station's rules for
// showing it applied (frames sandboxed, standing still, nesting bounded, its
// policy stated: HtmlPageRules), written beside it in UTF-8 behind a byte
// order mark. The mark outranks every charset the page's markup names, so
// the browser reads the very text the rules were applied to and no byte of
// the page can re-form a tag; a frame that holds the page itself reads the
// same file. The rules live only here: the page file stays the mail's page.
#pragma once

#include <QString>

namespace MailEasyOutModule {

struct GivenPage {
    // The file the view loads; empty when the page is not given.
    QString file;
    // The page's length as the station's page files count it (Shift-JIS).
    qint64 bytes = 0;
    // Longer than the HTML views show (kMostShownPageBytes): the mail is
    // shown as text.
    bool tooLong() const;
};

// The file the page file is given to the browser as.
QString GivenPageFile(const QString& pageFile);

// Gives the page file: read only when within the bound, and given only when
// what the browser is given is within it too. A page that cannot be written
// is not given (the failure is logged).
GivenPage PageGiven(const QString& pageFile);

}  // namespace MailEasyOutModule
