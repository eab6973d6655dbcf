// Colours as the station stores them: one number, red + green × 256 +
// blue × 65536.
#pragma once

#include <QColor>

namespace ColourValue {

QColor ToColor(qint32 value);
qint32 FromColor(const QColor& colour);

}  // namespace ColourValue
