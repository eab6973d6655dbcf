/*
 * Decides where a clicked or selected address may go, and puts displayed text on disk. IsWebLink
 * is the one test both for clicks, in HtmlLinkAction, and for selections, in BrowserTargetOf, so a
 * change to it shifts what reaches the browser from either. The two save functions share one
 * writer: SaveAsText normalises and encodes, then hands over to SaveAsBytes.
 */
#include "maillib/html/mail_view_links.h"

#include "foundation/files/write_cause.h"
#include "foundation/text/base_texts.h"
#include "foundation/text/mail_address.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"

#include <QDir>

namespace MailViewLinks {

bool IsWebLink(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    return url.host().contains(QLatin1Char('.'));
}

LinkAction HtmlLinkAction(const QUrl& target, const QUrl& shownPage) {
    // Dropping the fragment on both sides lets a jump to an anchor of the shown page count as that
    // page. An empty shownPage is excluded first, as it would equal an empty target.
    if (!shownPage.isEmpty() && target.adjusted(QUrl::RemoveFragment) == shownPage.adjusted(QUrl::RemoveFragment))
        return LinkAction::Load;
    return IsWebLink(target) ? LinkAction::Browser : LinkAction::Ignore;
}

QString BrowserTargetOf(const QString& selection) {
    const QString trimmed = BaseModule::TrimChars(selection, 0);
    const QString lower = trimmed.toLower();
    // The plain scheme is looked for before the secure one.
    qsizetype at = lower.indexOf(QLatin1String("http:"));
    if (at < 0) at = lower.indexOf(QLatin1String("https:"));
    if (at < 0) return {};
    qsizetype end = at;
    while (end < trimmed.size() && !trimmed[end].isSpace()) ++end;
    const QString target = AllDEF::FirstLineAddressGet(trimmed.mid(at, end - at)).trimmed();
    return IsWebLink(QUrl(target, QUrl::StrictMode)) ? target : QString();
}

QString SaveAsName(const QString& title) {
    QString name = title;
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    return name + QStringLiteral(".txt");
}

QString SaveAsText(const QString& path, const QString& text) {
    QString lines = text;
    // Going through LF first keeps existing CR LF pairs from turning into CR CR LF.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return SaveAsBytes(path, Cp932::encode(lines));
}

QString SaveAsBytes(const QString& path, const QByteArray& bytes) {
    const WriteResult written = AtomicFile::write(path, bytes);
    return written ? QString() : WriteCause::Told(kTextNotSaved + path, written.error());
}

bool IsInsideFolder(const QString& path, const QString& folder) {
    const QString clean = QDir::cleanPath(path);
    QString base = QDir::cleanPath(folder);
    if (base.isEmpty() || clean.isEmpty()) return false;
    // The closing slash keeps /mail/box2/a from counting as inside /mail/box; the folder itself
    // does not count either.
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return clean.startsWith(base);
}

}  // namespace MailViewLinks
