// The windows a family member asks for stand in front of the windows kept
// on top (the new-mail pop-up): a window joins the window manager's
// always-on-top layer while it is the window in use, and goes back among
// the others once another window is chosen or it is hidden. A modal dialog
// joins as it is shown, before it is in use: it holds its program until it
// is answered, and under the pop-up it would look like a hang. A window
// that keeps itself on top (its own flag), a menu, a tip or a window the
// manager does not take is left as it is.
#pragma once

class QWidget;

namespace WindowsInFront {

// Once per program, after its QApplication: the rule for all its windows.
void Install();

// The window asked for now: in front of the windows kept on top, raised
// and activated. It leaves that layer as any window does.
void Bring(QWidget* window);

}  // namespace WindowsInFront
