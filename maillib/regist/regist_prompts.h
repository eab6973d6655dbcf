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
    // timeOutSeconds above 0: the default is taken after that long.
    int (*runSkip)(const QString& message, int timeOutSeconds) = nullptr;
    // "はい(Y)" 6, "いいえ(N)" 7; default button 2, centred text; the time-out as above.
    int (*yesNo)(const QString& message, int timeOutSeconds) = nullptr;
    // A mail file that was refused and left where it was.
    void (*refused)(const QString& message) = nullptr;
};

void InstallRegistPrompts(const RegistPrompts& prompts);
const RegistPrompts& InstalledRegistPrompts();

namespace RegistAsk {

// While one lives (the start-up rebuild, which nobody may be watching), the
// questions take their default after seconds instead of waiting for ever.
class UnattendedQuestions {
public:
    explicit UnattendedQuestions(int seconds);
    ~UnattendedQuestions();
    UnattendedQuestions(const UnattendedQuestions&) = delete;
    UnattendedQuestions& operator=(const UnattendedQuestions&) = delete;

private:
    int outer_;
};
// The time-out the questions get now; 0: none.
int QuestionTimeOut();

int Buttons(const QString& message, const QStringList& captions);
void Ok(const QString& message, int timeOutSeconds);
int RunSkip(const QString& message);
int YesNo(const QString& message);
void Refused(const QString& message);
}  // namespace RegistAsk
