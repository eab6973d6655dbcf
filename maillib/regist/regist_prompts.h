// The questions and messages of mail registration reach the message boxes
// through this hook, so that the windowless mail library does not depend on
// windows. Programs with windows install their boxes at start; until then a
// question counts as a box closed without a choice (-1) and a message or a
// refusal notice goes to the warning log.
#pragma once

#include <QString>
#include <QStringList>

struct RegistPrompts {
    // A caller-made list of buttons (the duplicate message).
    int (*buttons)(const QString& message, const QStringList& captions) = nullptr;
    // One "OK" button, icon 3, closing by itself after timeOutSeconds.
    void (*ok)(const QString& message, int timeOutSeconds) = nullptr;
    // "全て実行(A)" 5, "実行(E)" 6, "ｽｷｯﾌﾟ(S)" 3, "ｷｬﾝｾﾙ(C)" 2; default button 2.
    int (*runSkip)(const QString& message) = nullptr;
    // "はい(Y)" 6, "いいえ(N)" 7; default button 2, centred text.
    int (*yesNo)(const QString& message) = nullptr;
    // A mail file that was refused and left where it was.
    void (*refused)(const QString& message) = nullptr;
};

void InstallRegistPrompts(const RegistPrompts& prompts);
const RegistPrompts& InstalledRegistPrompts();

namespace RegistAsk {
int Buttons(const QString& message, const QStringList& captions);
void Ok(const QString& message, int timeOutSeconds);
int RunSkip(const QString& message);
int YesNo(const QString& message);
void Refused(const QString& message);
}  // namespace RegistAsk
