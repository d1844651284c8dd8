#pragma once

#include <QtGlobal>

#include <cmath>

namespace zorvy {

/// Rounds to the nearest integer with halves going to the even neighbour (2.5 gives 2, 3.5
/// gives 4), as every displayed number and timer pace is rounded. qRound would send halves
/// away from zero. The value must lie within the range of qint64.
inline qint64 roundHalfEven(double value)
{
    // nearbyint rounds in the current mode, which the program never changes from to-nearest-even.
    return qint64(std::nearbyint(value));
}

} // namespace zorvy
