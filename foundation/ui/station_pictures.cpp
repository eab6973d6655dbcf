/*
 * Chooses the icon for a picture key by trying sources in a fixed order: the icon theme under the
 * name the key maps to, an envelope painted here for the two mail keys, and the caller's image
 * list for the rest. The theme is prepared once per process, when the first key with a theme name
 * is asked for, and that step can change the icon theme of the whole application. Keys without a
 * theme name go past the theme altogether.
 */
#include "foundation/ui/station_pictures.h"

#include "foundation/tables/image_list.h"

#include <algorithm>

#include <QDir>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

namespace StationPictures {

namespace {

// A picture every theme with mail pictures has; its absence means the
// desktop's theme (bare hicolor without a desktop, or none offscreen) has
// none of them.
const QString kProbeName = QStringLiteral("mail-unread");
// Debian's default theme (adwaita-icon-theme), which has them all.
const QString kFallbackTheme = QStringLiteral("Adwaita");

// Keys are matched exactly, case included. The table is built on the first call and lives until
// the program ends, so the returned reference stays valid.
const QHash<QString, QString>& ThemeNames() {
    static const QHash<QString, QString> names{
        {QStringLiteral("MAIL0RECV"), QStringLiteral("mail-read")},
        {QStringLiteral("MAILNRECV"), QStringLiteral("mail-unread")},
        {QStringLiteral("MAILNEWWRITE"), QStringLiteral("mail-message-new")},
        {QStringLiteral("FRONT"), QStringLiteral("go-top")},
        {QStringLiteral("BACK"), QStringLiteral("go-bottom")},
        {QStringLiteral("SAVE"), QStringLiteral("document-save")},
        {QStringLiteral("REGIST"), QStringLiteral("preferences-system")},
        {QStringLiteral("PREVIEW"), QStringLiteral("mail-mark-unread")},
        {QStringLiteral("EXPLORER"), QStringLiteral("folder")},
        {QStringLiteral("LOG"), QStringLiteral("text-x-generic")},
        {QStringLiteral("HELP"), QStringLiteral("help-browser")},
        // The mailbox window's tool bar and status bar.
        {QStringLiteral("MAIL0SEND"), QStringLiteral("mail-send")},
        {QStringLiteral("MAILNSEND"), QStringLiteral("mail-send-receive")},
        {QStringLiteral("CONNECT"), QStringLiteral("network-idle")},
        {QStringLiteral("DISCONNECT"), QStringLiteral("network-offline")},
        {QStringLiteral("PRINTER"), QStringLiteral("document-print")},
        {QStringLiteral("FACE"), QStringLiteral("face-smile")},
        {QStringLiteral("MAILOPEN"), QStringLiteral("document-open")},
        {QStringLiteral("MAILREWRITE"), QStringLiteral("mail-reply-sender")},
        {QStringLiteral("MAILRESEND"), QStringLiteral("mail-forward")},
        {QStringLiteral("MAILER"), QStringLiteral("applications-internet")},
        {QStringLiteral("MAILTEXT"), QStringLiteral("text-x-generic")},
        {QStringLiteral("MAILSRC"), QStringLiteral("text-x-script")},
        {QStringLiteral("MAILHTML"), QStringLiteral("text-html")},
        {QStringLiteral("USER"), QStringLiteral("system-users")},
        {QStringLiteral("HOLDERDOWN"), QStringLiteral("mail-mark-read")},
        {QStringLiteral("FIND"), QStringLiteral("edit-find")},
        {QStringLiteral("FINDSTOP"), QStringLiteral("process-stop")},
        {QStringLiteral("CHART"), QStringLiteral("x-office-spreadsheet")},
    };
    return names;
}

// Lets the theme look-up find Debian's theme where the desktop's theme has
// no mail pictures; a desktop theme that has them stays as it is.
void UseIconTheme() {
    static bool done = false;
    if (done) return;
    // Set before the work, so the outcome stands for the whole run even if the probe picture is
    // not found.
    done = true;
    if (QIcon::hasThemeIcon(kProbeName)) return;
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList system =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                  QStandardPaths::LocateDirectory);
    for (const QString& folder : system) {
        // The same folder may be listed with or without a trailing slash, so both spellings are
        // compared before it is added. New folders go to the end, which leaves the existing paths
        // first in the search.
        if (!paths.contains(folder) && !paths.contains(QDir::cleanPath(folder))) paths << folder;
    }
    QIcon::setThemeSearchPaths(paths);
    const QString desktopTheme = QIcon::themeName();
    QIcon::setThemeName(kFallbackTheme);
    // If the fallback theme lacks the probe picture too, the desktop's theme name is put back; the
    // added search paths stay.
    if (!QIcon::hasThemeIcon(kProbeName)) QIcon::setThemeName(desktopTheme);
}

bool IsMailKey(const QString& key) { return key == u"MAIL0RECV" || key == u"MAILNRECV"; }

// Every measure follows from the size. At 32 the pen is 2 wide, the body is 28 by 19.2 with its
// corner at (2, 6.4), and the flap's tip lies at about y = 17.
QPixmap EnvelopeOfSize(int size, bool newMail) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Below 16 pixels the line would become thinner than one pixel, so it is held at 1.
    const qreal pen = std::max(1.0, size / 16.0);
    const QRectF body(pen, size * 0.2, size - 2 * pen, size * 0.6);
    p.setPen(QPen(QColor(60, 60, 70), pen));
    p.setBrush(QColor(250, 250, 245));
    p.drawRect(body);
    // The flap: from the top corners down to the middle.
    p.drawPolyline(QPolygonF({body.topLeft(), QPointF(body.center().x(), body.top() + body.height() * 0.55),
                              body.topRight()}));
    if (newMail) {
        const qreal r = size * 0.2;
        p.setPen(QPen(Qt::white, pen));
        p.setBrush(QColor(52, 101, 164));
        // The centre is set in by the radius and half the pen, so the outlined dot just touches
        // the right and bottom edges: at 32 the radius is 6.4 and the centre 24.6, and 24.6 + 6.4
        // + 1 = 32.
        p.drawEllipse(QPointF(size - r - pen / 2, size - r - pen / 2), r, r);
    }
    // Painting has to be finished before the image is copied into the pixmap; the painter's own
    // destructor would run only after that.
    p.end();
    return QPixmap::fromImage(image);
}

// The image list's picture of a key alone; empty when none.
QIcon ListPicture(const ImageList* pictures, const QString& key) {
    if (!pictures) return QIcon();
    const QVariant picture = pictures->picture(pictures->indexOfKey(key));
    if (picture.canConvert<QPixmap>() && !picture.value<QPixmap>().isNull()) return QIcon(picture.value<QPixmap>());
    if (picture.canConvert<QImage>() && !picture.value<QImage>().isNull())
        return QIcon(QPixmap::fromImage(picture.value<QImage>()));
    return QIcon();
}

}  // namespace

QString ThemeName(const QString& key) { return ThemeNames().value(key); }

QIcon DrawnEnvelope(bool newMail) {
    QIcon icon;
    // QIcon does not enlarge a pixmap beyond its own size, so each common size is drawn by itself
    // with a line width to suit.
    for (int size : {16, 22, 24, 32, 48}) icon.addPixmap(EnvelopeOfSize(size, newMail));
    return icon;
}

// With no "document-print" in the theme, "PRINTER" takes the image list's picture; with no
// "mail-unread", "MAILNRECV" gets the drawn envelope with its dot, and the image list is not
// asked.
QIcon Picture(const ImageList* pictures, const QString& key) {
    const QString name = ThemeName(key);
    if (!name.isEmpty()) {
        UseIconTheme();
        if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    }
    if (IsMailKey(key)) return DrawnEnvelope(key == u"MAILNRECV");
    return ListPicture(pictures, key);
}

}  // namespace StationPictures
