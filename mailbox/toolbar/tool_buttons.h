// The buttons of the mailbox window's tool bar (Toolbar1) in their order:
// key, style, picture key and tool tip, and the positions other code keeps.
#pragma once

#include "foundation/controls/tool_style.h"

#include <QList>
#include <QString>

struct ToolButton {
    QString key;
    ToolStyle style = ToolStyle::Plain;
    QString image;
    QString tip;
    int width = 0;  // placeholders only, in twips
    bool enabled = true;
    bool pressed = false;
};

// The positions the build keeps (1-based), for the buttons other code sets.
enum class ToolKept {
    kReceive,     // MAILSEND is the next
    kDengon,      // the message board
    kLog,
    kPrint,
    kFace,
    kSetting,
    kOpen,        // MAILREWRITE and MAILRESEND follow
    kMailer,
    kFirstView,   // MAILTEXT; MAILSRC and MAILHTML follow
    kUser,
    kHolderDown,
    kFind,        // the search placeholder; the item placeholder and FIND follow
    kViewButtonBase,  // LARGE; LIST and DETAIL follow
    kChart,
    kCount
};

namespace ToolButtons {

// The folder whose presence in the program folder brings the POSTPET button
// as the PostPet client does.
inline const QString kPluginFolder = QStringLiteral("プラグインフォルダ");

// The bar's rows; the POSTPET button only when withPostPet.
QList<ToolButton> Rows(bool withPostPet);
// The row after which each kept position is stored (by key).
QString KeptKey(ToolKept kept);

}  // namespace ToolButtons
