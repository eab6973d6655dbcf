// The kinds of place on a tool bar, as every window's button table names them.
#pragma once

enum class ToolStyle {
    Plain,        // a push button
    Check,        // stays pressed
    Group,        // one of a group, one pressed at a time
    Separator,
    Placeholder,  // holds another control (a box)
};
