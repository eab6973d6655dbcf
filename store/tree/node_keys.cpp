/*
 * Builds node keys from a kind and a number or id and takes them apart again, with one prefix
 * table serving both directions.
 */
#include "store/tree/node_keys.h"

#include <array>

namespace TreeModule {

namespace {

// Indexed by kind, so the order must follow NodeKinds; the empty entries keep 17 and up in their
// places.
constexpr std::array<const char*, NodeKinds::kCount> kNodeKindPrefixes = {
    "TR", "TH", "TS", "TP", "TM", "TA", "TZ", "TN", "TO", "TI", "TU", "TE",
    "TD", "",   "",   "",   "",   "TW", "TT", "TB", "MU", "MA", "MM"};

}  // namespace

QString NodeKindPrefix(int kind) {
    if (kind < 0 || kind >= NodeKinds::kCount) return {};
    return QString::fromLatin1(kNodeKindPrefixes[static_cast<std::size_t>(kind)]);
}

int NodeKindOfKey(const QString& key) {
    if (key.size() < 2) return 0;
    const QStringView prefix = QStringView(key).left(2);
    for (int kind = 0; kind < NodeKinds::kCount; ++kind) {
        const QString p = NodeKindPrefix(kind);
        if (!p.isEmpty() && prefix == p) return kind;
    }
    // The same answer as for "TR": callers cannot tell an unknown prefix from a top node.
    return 0;
}

QString MakeNodeKey(int kind, std::int16_t number) {
    return NodeKindPrefix(kind) + u'-' + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

QString MakeNodeKeyOfId(int kind, const QString& id) { return NodeKindPrefix(kind) + u'-' + id; }

std::int16_t NodeKeyNumber(const QString& key) {
    if (key.size() <= 3) return 0;
    int n = 0;
    for (qsizetype i = 3; i < key.size() && key[i].isDigit() && key[i].unicode() < 128; ++i) {
        n = n * 10 + key[i].digitValue();
        // Tested after each digit, so n cannot overflow: "TU-40000" gives 32767, "TA-2002/04/30"
        // stops at the slash with 2002.
        if (n > 32767) return 32767;
    }
    return static_cast<std::int16_t>(n);
}

QString NodeKeyId(const QString& key) { return key.size() > 3 ? key.mid(3) : QString(); }

int OutMailerTypeOfKey(const QString& key) {
    switch (NodeKindOfKey(key)) {
    case NodeKinds::kPostPetBox: return 1;
    case NodeKinds::kOutlookBox: return 0;
    default: return -1;
    }
}

}  // namespace TreeModule
