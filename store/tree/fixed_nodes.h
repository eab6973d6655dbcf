// The fixed nodes every folder tree starts with: the root and 26 nodes made
// in this order as the first 27 nodes, so a fixed node's index in the
// mailbox window's tree is its position. Their keys carry the position,
// except the five mail holders, which keep their own numbers.
#pragma once

#include <QString>

namespace FixedNodes {
enum Position {
    kRoot = 1, kMail, kReceive, kSend, kJunk, kReceived, kSent, kReceivedRange, kSentRange, kUntreated,
    kPacked, kDeleted, kMemo, kSaveHolder, kOther, kByAccount, kByUser, kByMailer, kOutMail, kSettings,
    kAccountSettings, kAddressSettings, kAddressUnregistered, kAddressRegistered, kUserSettings,
    kGroupSettings, kMailerSettings,
    kCount = kMailerSettings
};

struct Definition {
    const char16_t* caption;  // also the Tag; the range nodes get their range caption instead
    int kind;
    int number;               // the number in the key
    int parent;               // position of the parent; 0 for the root
    int box;                  // mail box whose list the node shows; -1 none
    bool childrenLoaded;      // false: its children are built after the fixed tree
    bool stop;                // a fixed ancestor for FixedAncestorKey
};

// The definition of a position 1..kCount (the root's for anything else).
const Definition& At(int position);
// The key of the fixed node at a position; "" outside 1..kCount.
QString Key(int position);
// The position of the fixed node with that key; 0 when the key is no fixed node's.
int PositionOfKey(const QString& key);
}  // namespace FixedNodes

class FolderTree;

namespace TreeModule {
// Adds the root (with rootCaption shown, Tag "Kivo Mail") and the 26 fixed
// nodes below it to an empty tree, the two range nodes captioned
// rangeCaption, and records where each is. The index of the last one (27).
int FixedTreeMake(FolderTree& tree, const QString& rootCaption, const QString& rangeCaption);
}  // namespace TreeModule
