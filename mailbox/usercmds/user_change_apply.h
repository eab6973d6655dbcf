// Applying a user's change to every stored mail of that user: the account,
// the id, the folder by direction, the pets (from a mail list only) and the
// automatic delete and HTML flags are copied into the mail rows of the six
// boxes, after a question, with the progress window. Each changed box table
// is saved once at the end.
#pragma once

#include <QString>

#include <functional>

class Table;

struct UserChangeLinks {
    // MsgYesNo(text, default yes, alignment 1, icon 2): 6 yes.
    std::function<int(const QString& text)> askYesNo;
    std::function<void(bool enabled)> windowEnable;
    // ProgressStart(total, caption), ProgressStep(title), ProgressEnd; window
    // events run after each step.
    std::function<void(int total)> progressStart;
    std::function<void(const QString& title)> progressStep;
    std::function<void()> progressEnd;
    // MailListSave without refresh.
    std::function<void()> mailListSave;
};

namespace UserChangeApplying {

enum Origin { kFromMailList = -1, kFromUserList = 7 };

inline const QString kQuestion = QStringLiteral("全ての受信／送信メールに対してユーザー変更を反映しますか？");

// list: the shown list (its rows are refreshed in mail-list mode when
// keepRows, else removed). True when the user answered yes.
bool UserChangeApply(Table* list, int origin, const QString& userId, bool keepRows, const UserChangeLinks& links);

}  // namespace UserChangeApplying
