#pragma once

namespace voip {

// Seconds: the largest step between a capture's packet times that still goes on from the times
// before. A longer one is the capture's clock set forward or back, a pause of the whole capture, or
// one record dated far from its neighbours.
inline constexpr double kLargestTimeStep = 5.0;

} // namespace voip
