// A window's picture taken on an X display of the test's own, by the test
// program itself running one helper test there.
#pragma once

#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"

#include <QImage>
#include <QString>

namespace kivotest {

// Runs the test program's own helper test (gtest filter) on the display with
// "--screenshot=" + png, and reads the picture it saved; a null image when
// none came. The helper's exit code and output go to *exitCode and *output.
QImage HelperScreenshot(const XvfbDisplay& display, const QString& helperFilter, const QString& png, int* exitCode,
                        QString* output);
// The number of distinct colours on a grid of every fourth pixel: a blank
// picture has one or two.
int ColoursOnGrid(const QImage& image);

}  // namespace kivotest
