#include "maillib/ui/web/still_copies.h"

#include "foundation/files/file_notice_hook.h"
#include "foundation/files/write_cause.h"
#include "foundation/tables/folder_layout.h"
#include "maillib/html/html_still.h"
#include "maillib/html/mail_view_links.h"
#include "maillib/literal_text.h"
#include "maillib/mime/mime_texts.h"
#include "maillib/mime/pane_text.h"
#include "platform/atomic_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineUrlRequestInfo>

namespace MailViewing {

namespace {

// The folder of the copies, in the work folder.
QString CopyFolder() { return WorkFolder() + QStringLiteral("stilled/"); }

enum class Kind { None, Sheet, Svg, Refused };

Kind KindOf(const QWebEngineUrlRequestInfo& info) {
    const QString name = info.requestUrl().fileName();
    if (name.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive)) return Kind::Refused;
    if (name.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) return Kind::Svg;
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeStylesheet) return Kind::Sheet;
    return Kind::None;
}

// The stilled copy of the file, or an empty path when it cannot be made.
// The text is read a byte a character and written back so: what the
// station changes is ASCII, every other byte stays, so the browser decodes
// the copy as it would the file. A file holding a zero byte may be UTF-16
// or UTF-32, where the browser would read characters the station did not.
QString StilledCopy(const QString& file, Kind kind) {
    const QFileInfo info(file);
    if (!info.isFile() || info.size() > MailEasyOutModule::kMostShownPageBytes) return {};
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = in.read(MailEasyOutModule::kMostShownPageBytes + 1);
    if (bytes.size() > MailEasyOutModule::kMostShownPageBytes || bytes.contains('\0')) return {};
    const QString text = QString::fromLatin1(bytes);
    const QString stilled = kind == Kind::Svg ? HtmlStill::StilledSvg(text) : HtmlStill::StilledSheet(text);
    const QByteArray name = QCryptographicHash::hash(QFileInfo(file).absoluteFilePath().toUtf8(),
                                                     QCryptographicHash::Sha1).toHex();
    const QString copy = CopyFolder() + QString::fromLatin1(name) +
                         (kind == Kind::Svg ? QStringLiteral(".svg") : QStringLiteral(".css"));
    QDir().mkpath(CopyFolder());
    const WriteResult written = AtomicFile::write(copy, stilled.toLatin1());
    if (!written) {
        LogFileFailure(WriteCause::Told(LiteralText(MailEasyOutModule::MimeTexts::kPageNotGiven) + copy, written.error()));
        return {};
    }
    return copy;
}

}  // namespace

bool IsStilledCopy(const QUrl& url) {
    return url.isLocalFile() && MailViewLinks::IsInsideFolder(url.toLocalFile(), CopyFolder());
}

void GiveStilled(QWebEngineUrlRequestInfo& info) {
    const QUrl url = info.requestUrl();
    if (!url.isLocalFile() || IsStilledCopy(url)) return;
    const Kind kind = KindOf(info);
    if (kind == Kind::None) return;
    const QString copy = kind == Kind::Refused ? QString() : StilledCopy(url.toLocalFile(), kind);
    if (copy.isEmpty())
        info.block(true);
    else
        info.redirect(QUrl::fromLocalFile(copy));
}

}  // namespace MailViewing
