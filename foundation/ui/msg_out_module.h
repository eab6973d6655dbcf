// The ready-made message boxes every part of the station calls. All are
// titled "確認" (a verb box: the verb before it).
#pragma once

#include "foundation/controls/msg_box_options.h"

#include <QString>
#include <QStringList>

namespace MsgOutModule {

// One "OK" button. mode: 0 modeless (returns at once), -1 modal with the
// box's place kept, other values modal. timeOutSeconds 0: no time-out.
void MsgOk(const QString& message, int icon, int timeOutSeconds, int displayMode);

// "はい(Y)" 6 and "いいえ(N)" 7, modal; the value taken, -1 when closed.
int MsgYesNo(const QString& message, int defaultButton, int align, int icon, int timeOutSeconds);

// "全て実行(A)" 5, "実行(E)" 6, "ｽｷｯﾌﾟ(S)" 3, "ｷｬﾝｾﾙ(C)" 2, modal.
int MsgRunSkip(const QString& message, int defaultButton, int align, int icon, int timeOutSeconds);

// allMode 1: "全て"+verb+"(A)" 5, verb+"(E)" 6, skip 3, cancel 2 (default 2);
// otherwise verb+"(E)" 6 and cancel 2 (default 1). Titled verb + "確認".
int MsgVerbSkip(const QString& message, int allMode, const QString& verb, int align,
                int timeOutSeconds);

// count buttons captioned in order; a caption with "ｷｬﾝｾﾙ" gives 2, with
// "ｽｷｯﾌﾟ" 3, any other 11 + its position from 0.
int MsgButtons(const QString& message, int count, int align, const QStringList& captions);

// Closes the first open message box (its result: -1).
void CloseMsgForms();

// Shows a box of any options; the result as MsgForm::CStart gives it.
int MsgShow(const MsgBoxOptions& options);

// Lets the windowless file helpers show their refusals (a folder move onto a
// folder that exists) as a caution box; every program with windows calls it
// once at start.
void InstallFileNotices();

}  // namespace MsgOutModule
