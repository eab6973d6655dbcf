/*
 * Keeps one program-wide set of message box callbacks and passes the questions and messages of
 * registration on to it, with a fallback for each callback that is not set.
 */
#include "maillib/regist/regist_prompts.h"

#include "foundation/hook_registry.h"

#include <QDebug>

namespace {
RegistPrompts g_prompts;
[[maybe_unused]] const bool registPromptsHooks = HookRegistry::Add("InstallRegistPrompts", [] {
    // True only when all five callbacks are set.
    return g_prompts.buttons && g_prompts.ok && g_prompts.runSkip && g_prompts.yesNo && g_prompts.refused;
});
constexpr int kClosed = -1;
int g_questionTimeOut = 0;
}  // namespace

void InstallRegistPrompts(const RegistPrompts& prompts) { g_prompts = prompts; }
const RegistPrompts& InstalledRegistPrompts() { return g_prompts; }

namespace RegistAsk {

// The previous time-out is kept and put back by the destructor, so nested objects work as long as
// they end in reverse order.
UnattendedQuestions::UnattendedQuestions(int seconds) : outer_(g_questionTimeOut) { g_questionTimeOut = seconds; }
UnattendedQuestions::~UnattendedQuestions() { g_questionTimeOut = outer_; }

int QuestionTimeOut() { return g_questionTimeOut; }

int Buttons(const QString& message, const QStringList& captions) {
    // This question is passed no time-out, so UnattendedQuestions has no effect on it.
    return g_prompts.buttons ? g_prompts.buttons(message, captions) : kClosed;
}

void Ok(const QString& message, int timeOutSeconds) {
    if (g_prompts.ok)
        g_prompts.ok(message, timeOutSeconds);
    else
        qWarning().noquote() << message;
}

int RunSkip(const QString& message) {
    return g_prompts.runSkip ? g_prompts.runSkip(message, g_questionTimeOut) : kClosed;
}

int YesNo(const QString& message) { return g_prompts.yesNo ? g_prompts.yesNo(message, g_questionTimeOut) : kClosed; }

void Refused(const QString& message) {
    if (g_prompts.refused)
        g_prompts.refused(message);
    else
        qWarning().noquote() << message;
}

}  // namespace RegistAsk
