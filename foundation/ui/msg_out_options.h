// The station's ready-made boxes as options: captions, values, default
// button, icon, mode and time-out of each. MsgOutModule shows them.
#pragma once

#include "foundation/controls/msg_box_options.h"

#include <QString>
#include <QStringList>

namespace MsgOutOptions {

MsgBoxOptions Ok(const QString& message, int icon, int timeOutSeconds, int mode);
MsgBoxOptions YesNo(const QString& message, int defaultButton, int align, int icon,
                    int timeOutSeconds);
MsgBoxOptions RunSkip(const QString& message, int defaultButton, int align, int icon,
                      int timeOutSeconds);
// allMode 1 offers "all" and "skip" beside the verb itself.
MsgBoxOptions VerbSkip(const QString& message, int allMode, const QString& verb, int align,
                       int timeOutSeconds);
// count buttons captioned from captions in order (missing ones empty).
MsgBoxOptions Buttons(const QString& message, int count, int align, const QStringList& captions);

}  // namespace MsgOutOptions
