// Long work of the send run lets window events run now and then, so that
// engine lines and companion requests are taken meanwhile.
#pragma once

namespace SendRun {

// When counter is a multiple of step, pending events run; then counter + 1.
void IntervalWaitChk(int& counter, int step);

}  // namespace SendRun
