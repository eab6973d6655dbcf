// What the composer's shell needs of one compose window: the companions'
// document window (started with the "Send" line, closed for "Q" or with its
// question at the shell's own end). The window itself (its controls, the
// editor) lives in the composer's window library.
#pragma once

#include "companion/document_windows.h"

using ComposeWindowPort = DocumentWindowPort;
