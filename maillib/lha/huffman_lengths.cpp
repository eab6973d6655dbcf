#include "maillib/lha/huffman_lengths.h"

#include <algorithm>
#include <queue>
#include <vector>

namespace HuffmanLengths {

namespace {

// Depth of every used symbol in an unlimited Huffman tree.
std::vector<int> treeDepths(const QList<quint32>& freq, const std::vector<int>& used) {
    struct Node {
        quint64 weight;
        int index;
    };
    auto heavier = [](const Node& a, const Node& b) {
        return a.weight != b.weight ? a.weight > b.weight : a.index > b.index;
    };
    std::priority_queue<Node, std::vector<Node>, decltype(heavier)> queue(heavier);
    const int leaves = static_cast<int>(used.size());
    std::vector<int> parent(2 * leaves, -1);
    for (int i = 0; i < leaves; ++i) queue.push({freq[used[i]], i});
    int next = leaves;
    while (queue.size() > 1) {
        const Node a = queue.top();
        queue.pop();
        const Node b = queue.top();
        queue.pop();
        parent[a.index] = next;
        parent[b.index] = next;
        queue.push({a.weight + b.weight, next++});
    }
    std::vector<int> depth(next, 0);
    for (int node = next - 2; node >= 0; --node) depth[node] = depth[parent[node]] + 1;
    return {depth.begin(), depth.begin() + leaves};
}

}  // namespace

QList<quint8> build(const QList<quint32>& freq, int maxBits) {
    QList<quint8> lengths(freq.size(), 0);
    std::vector<int> used;
    for (int s = 0; s < freq.size(); ++s)
        if (freq[s] > 0) used.push_back(s);
    if (used.size() < 2) return lengths;

    // Count the leaves per length with those too deep pushed up to maxBits.
    // The Kraft sum (in units of 2^-maxBits) is then too large: move the
    // deepest shorter leaves one level down until it is not, then move leaves
    // up again by the smallest steps until it is exactly one.
    const std::vector<int> depths = treeDepths(freq, used);
    std::vector<qint64> count(maxBits + 1, 0);
    for (int d : depths) ++count[std::min(d, maxBits)];
    const qint64 full = qint64{1} << maxBits;
    qint64 kraft = 0;
    for (int len = 1; len <= maxBits; ++len) kraft += count[len] << (maxBits - len);
    while (kraft > full) {
        int len = maxBits - 1;
        while (count[len] == 0) --len;
        --count[len];
        ++count[len + 1];
        kraft -= qint64{1} << (maxBits - len - 1);
    }
    while (kraft < full) {
        int len = maxBits;
        while (count[len] == 0 || (qint64{1} << (maxBits - len)) > full - kraft) --len;
        --count[len];
        ++count[len - 1];
        kraft += qint64{1} << (maxBits - len);
    }

    // The longest codes go to the rarest symbols.
    std::vector<int> order = used;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return freq[a] < freq[b]; });
    auto it = order.begin();
    for (int len = maxBits; len >= 1; --len)
        for (qint64 k = 0; k < count[len]; ++k) lengths[*it++] = static_cast<quint8>(len);
    return lengths;
}

QList<quint16> codes(const QList<quint8>& lengths) {
    int maxLen = 0;
    for (quint8 len : lengths) maxLen = std::max<int>(maxLen, len);
    std::vector<quint32> next(maxLen + 2, 0);
    std::vector<quint32> count(maxLen + 1, 0);
    for (quint8 len : lengths)
        if (len) ++count[len];
    for (int len = 1; len <= maxLen; ++len) next[len + 1] = (next[len] + count[len]) << 1;
    QList<quint16> result(lengths.size(), 0);
    for (int s = 0; s < lengths.size(); ++s)
        if (lengths[s]) result[s] = static_cast<quint16>(next[lengths[s]]++);
    return result;
}

}  // namespace HuffmanLengths
