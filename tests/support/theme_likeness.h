// Whether the screen shows an icon theme's picture: the theme's own
// rendering of a freedesktop name, and how alike a piece of a screenshot is
// to it, wherever in that piece it stands.
#pragma once

#include <algorithm>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStandardPaths>

#include <cmath>
#include <vector>

namespace kivotest {

// Debian's icon theme (adwaita-icon-theme) as it renders a name at a size;
// null when the theme is not installed or lacks the name. The process's own
// theme settings are left as they were.
inline QImage ThemeRendering(const QString& name, const QSize& size) {
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths(QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                         QStandardPaths::LocateDirectory));
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    const QImage image = QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name).pixmap(size).toImage() : QImage();
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The best correlation of brightness between the reference, laid over the
// screenshot's background (its top left pixel), and the screenshot under
// it, over every place of the reference inside the screenshot: near 1 where
// the screenshot shows the reference, near 0 for another picture, 0 for a
// blank piece (it has no variance).
inline double Likeness(const QImage& screenshot, const QImage& reference) {
    const QImage screen = screenshot.convertToFormat(QImage::Format_ARGB32);
    const QImage ref = reference.convertToFormat(QImage::Format_ARGB32);
    if (screen.isNull() || ref.isNull()) return 0;
    const QRgb background = screen.pixel(0, 0);
    std::vector<double> laid;
    for (int y = 0; y < ref.height(); ++y) {
        for (int x = 0; x < ref.width(); ++x) {
            const QRgb r = ref.pixel(x, y);
            const double a = qAlpha(r) / 255.0;
            laid.push_back(a * qGray(r) + (1 - a) * qGray(background));
        }
    }
    double best = 0;
    const int n = ref.width() * ref.height();
    for (int oy = 0; oy + ref.height() <= screen.height(); ++oy) {
        for (int ox = 0; ox + ref.width() <= screen.width(); ++ox) {
            double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
            for (int y = 0; y < ref.height(); ++y) {
                for (int x = 0; x < ref.width(); ++x) {
                    const double a = laid[size_t(y * ref.width() + x)];
                    const double b = qGray(screen.pixel(ox + x, oy + y));
                    sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b;
                }
            }
            const double va = saa - sa * sa / n;
            const double vb = sbb - sb * sb / n;
            if (va <= 1e-6 || vb <= n * 4.0) continue;  // a flat piece tells nothing
            best = std::max(best, (sab - sa * sb / n) / std::sqrt(va * vb));
        }
    }
    return best;
}

}  // namespace kivotest
