// The roundings the pet's rules use: nearest (halves to the even number,
// the default rounding mode) and a floored half.
#pragma once

#include <QtGlobal>

#include <cmath>

namespace PetRounding {

inline qint32 Nearest(double v) { return qint32(std::nearbyint(v)); }
inline qint32 FloorHalf(qint32 v) { return qint32(std::floor(v / 2.0)); }

}  // namespace PetRounding
