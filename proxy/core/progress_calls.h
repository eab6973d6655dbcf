// The progress window as windowless code reaches it: the main program's
// window library installs the calls; until then nothing shows.
#pragma once

#include <QString>

#include <functional>

struct ProgressCalls {
    // ProxyModule::ProgressStart(total, caption, 1): only in 状況表示モード.
    std::function<void(const QString& total, const QString& caption)> start;
    std::function<void(const QString& text)> step;
    std::function<void()> end;
};

namespace ProgressCall {

void Install(ProgressCalls calls);
void Start(const QString& total, const QString& caption);
void Step(const QString& text);
void End();

}  // namespace ProgressCall
