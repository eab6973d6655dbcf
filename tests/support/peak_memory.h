// Whether the peak resident size tells what the code held: under the address
// sanitizer freed memory waits in quarantine, so the peak says nothing there.
#pragma once

namespace kivotest {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPeakMemoryMeaningful = false;
#else
inline constexpr bool kPeakMemoryMeaningful = true;
#endif

}  // namespace kivotest
