// What the viewer's start window needs of one mail window: a document window
// of the companions, opened with the received "Mail" line; it unloads without
// asking at the program's own end and at "Q" alike. The window itself lives in
// the viewer's window library.
#pragma once

#include "companion/document_windows.h"

class MailFormPort : public DocumentWindowPort {
public:
    // The program ends: the window unloads without asking.
    virtual void unload() = 0;

    void closeForQuit() override { unload(); }
    void closeAsking() override { unload(); }
};
