/*
 * Packs and unpacks colours by byte shifts; alpha and the bits above the lowest 24 are dropped.
 */
#include "foundation/ui/colour_value.h"

namespace ColourValue {

QColor ToColor(qint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

qint32 FromColor(const QColor& colour) {
    return qint32(colour.red()) | (qint32(colour.green()) << 8) | (qint32(colour.blue()) << 16);
}

}  // namespace ColourValue
