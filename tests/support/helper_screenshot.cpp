/*
 * Runs the current executable again as a child process, takes its picture back through a PNG file,
 * and counts sampled colours in such a picture.
 */
#include "tests/support/helper_screenshot.h"

#include <QCoreApplication>
#include <QSet>

namespace kivotest {

QImage HelperScreenshot(const XvfbDisplay& display, const QString& helperFilter, const QString& png, int* exitCode,
                        QString* output) {
    QProcess shot;
    shot.setProcessEnvironment(display.environment());
    shot.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=") + helperFilter, QStringLiteral("--screenshot=") + png});
    // False after 30 seconds or when the child never started; both give -1.
    const bool ended = shot.waitForFinished(30000);
    if (exitCode) *exitCode = ended ? shot.exitCode() : -1;
    if (output) *output = QString::fromLocal8Bit(shot.readAllStandardOutput());
    return QImage(png);
}

int ColoursOnGrid(const QImage& image) {
    QSet<QRgb> colours;
    // A 320x160 picture gives 80x40 = 3,200 samples; a null image gives 0 colours.
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) colours.insert(image.pixel(x, y));
    return int(colours.size());
}

}  // namespace kivotest
