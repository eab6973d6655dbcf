// What the store's mail marks ask of the main program's core, which lies
// beside the store: the move of a mail between boxes and the new-mail
// notice. The main program installs them; until then nothing moves and no
// notice runs.
#pragma once

#include <functional>

struct StoreHooks {
    // ProxyModule::MailBoxIdou without a progress window: -1 when moved.
    std::function<int(int fromBox, int toBox, int row, int stampRead)> mailBoxIdou;
    // ProxyModule::NewMailNotify(side, 0): 0 the receive side, 1 the send side.
    std::function<void(int side)> newMailNotify;
    // ProxyModule::MailBoxCountSet(box, 0): the counts of the box's node.
    std::function<void(int box)> mailBoxCountSet;
};

void InstallStoreHooks(StoreHooks hooks);
const StoreHooks& InstalledStoreHooks();
