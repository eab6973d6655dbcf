/*
 * Describes the fixed part of the folder tree as one table and builds the nodes from it. Positions
 * count from 1 and index the table; keys are made from a node's kind and number, and a reverse map
 * leads from a key back to its position. FixedTreeMake walks the table once in order, so a parent
 * has to stand before its children.
 */
#include "store/tree/fixed_nodes.h"

#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"

#include <QHash>

#include <array>

namespace FixedNodes {

namespace {

using K = Definition;
namespace NK = NodeKinds;

// The order has to follow the Position enum, since At reads entry position - 1. The key number is
// a separate value and can differ: kJunk is position 5 with number 7, kReceived 6 with 5, kSent 7
// with 6.
constexpr std::array<Definition, kCount> kFixedNodeTable = {{
    K{u"Kivo Mail", NK::kTop, 1, 0, -1, true, true},
    K{u"メール", NK::kTop, 2, kRoot, -1, true, true},
    K{u"受信", NK::kHolder, 3, kMail, 0, true, true},
    K{u"送信", NK::kHolder, 4, kMail, 2, true, true},
    K{u"迷惑", NK::kJunk, 7, kMail, -1, true, true},
    K{u"受信済", NK::kHolder, 5, kMail, 1, true, true},
    K{u"送信済", NK::kHolder, 6, kMail, 3, true, true},
    K{u"", NK::kHolder, 8, kReceived, 1, true, true},
    K{u"", NK::kHolder, 9, kSent, 3, true, true},
    K{u"未処理", NK::kUntreated, 10, kMail, -1, true, true},
    K{u"圧縮保存", NK::kPacked, 11, kMail, 4, true, true},
    K{u"削除予定", NK::kDeleted, 12, kMail, 5, true, true},
    K{u"メモ帳", NK::kMemo, 13, kMail, 6, true, true},
    K{u"保存ホルダー", NK::kSaveFolder, 14, kMail, -1, false, true},
    K{u"その他", NK::kHolder, 15, kMail, -1, true, false},
    K{u"アカウント別", NK::kHolder, 16, kOther, -1, false, true},
    K{u"ユーザー別", NK::kHolder, 17, kOther, -1, false, true},
    K{u"メーラー別", NK::kHolder, 18, kOther, -1, false, true},
    K{u"外部メール", NK::kOutMail, 19, kOther, -1, false, true},
    K{u"設定", NK::kSettings, 20, kRoot, -1, true, true},
    K{u"アカウント設定", NK::kAccounts, 21, kSettings, -1, true, true},
    K{u"アドレス帳設定", NK::kAddressBook, 22, kSettings, -1, true, true},
    K{u"未登録", NK::kAddressBook, 23, kAddressSettings, -1, true, false},
    K{u"登録済", NK::kAddressBook, 24, kAddressSettings, -1, true, false},
    K{u"ユーザー設定", NK::kUsers, 25, kSettings, -1, true, true},
    K{u"グループ設定", NK::kUsers, 26, kSettings, -1, true, true},
    K{u"メーラー設定", NK::kMailers, 27, kSettings, -1, true, true},
}};

}  // namespace

const Definition& At(int position) {
    if (position < 1 || position > kCount) position = kRoot;
    return kFixedNodeTable[static_cast<std::size_t>(position - 1)];
}

// Needs its own range check, because At answers 0 or 28 with the root's definition and the root's
// key would come back.
QString Key(int position) {
    if (position < 1 || position > kCount) return {};
    const Definition& d = At(position);
    return TreeModule::MakeNodeKey(d.kind, static_cast<std::int16_t>(d.number));
}

// The map is built once, on the first call; 0 is free to mean "not found" because positions start
// at 1.
int PositionOfKey(const QString& key) {
    static const QHash<QString, int> positions = [] {
        QHash<QString, int> byKey;
        for (int p = 1; p <= kCount; ++p) byKey.insert(Key(p), p);
        return byKey;
    }();
    return positions.value(key, 0);
}

}  // namespace FixedNodes

namespace TreeModule {

int FixedTreeMake(FolderTree& tree, const QString& rootCaption, const QString& rangeCaption) {
    int last = 0;
    for (int p = 1; p <= FixedNodes::kCount; ++p) {
        const FixedNodes::Definition& d = FixedNodes::At(p);
        const bool range = p == FixedNodes::kReceivedRange || p == FixedNodes::kSentRange;
        const QString tag = range ? rangeCaption : QString::fromUtf16(d.caption);
        last = tree.addNode(tree.fixedIndex(d.parent), FixedNodes::Key(p), p == FixedNodes::kRoot ? rootCaption : tag, tag);
        // Recorded at once, as later nodes look up their parent here: position 8 needs the index
        // stored for position 6.
        tree.setFixedIndex(p, last);
    }
    return last;
}

}  // namespace TreeModule
