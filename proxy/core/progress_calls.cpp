/*
 * Forwards progress reports to the installed callbacks. An empty callback is skipped, so callers
 * may report before Install and need no check of their own.
 */
#include "proxy/core/progress_calls.h"

namespace ProgressCall {

namespace {
ProgressCalls& Calls() {
    static ProgressCalls calls;
    return calls;
}
}  // namespace

void Install(ProgressCalls calls) { Calls() = std::move(calls); }
void Start(const QString& total, const QString& caption) {
    if (Calls().start) Calls().start(total, caption);
}
void Step(const QString& text) {
    if (Calls().step) Calls().step(text);
}
void End() {
    if (Calls().end) Calls().end();
}

}  // namespace ProgressCall
