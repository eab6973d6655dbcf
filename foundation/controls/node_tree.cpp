/*
 * Keeps a tree in one vector, where a node's index is its position plus one and parents and
 * children refer to each other by index, 0 being the top level. Two hashes lead from key and
 * serial back to the index, so they must follow every renumbering. Adding, removing, reordering
 * and clearing tell observers before and after the data changes; text, picture, expansion and
 * selection changes are reported once, afterwards. Removal can shift indices, so one held outside
 * may then name another node, while a serial does not.
 */
#include "foundation/controls/node_tree.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

// Built once on first use. Numeric mode compares digit runs as numbers, so "item 2" comes before
// "item 10"; case makes no difference.
const QCollator& NodeTextCollator() {
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Japanese, QLocale::Japan)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator;
}

// childList returns a reference, so an unknown node needs an empty list that outlives the call.
const std::vector<int> kNoNodeKids;

}  // namespace

NodeTree::~NodeTree() {
    for (NodeTreeObserver* o : observers_) o->treeDestroyed();
}

// Anything that is not a node falls back to the top level. The reference dies when nodes_
// reallocates.
std::vector<int>& NodeTree::kidsOf(int node) { return isNode(node) ? nodes_[node - 1].kids : top_; }

// A binary search, so the list must already be in collation order. With children a, b, c the text
// "B" gives place 2, behind its equal.
int NodeTree::sortedPlace(const std::vector<int>& kids, const QString& text) const {
    // After the last equal one, so that equal texts keep the order they came in.
    const auto it = std::upper_bound(kids.begin(), kids.end(), text, [this](const QString& t, int kid) {
        return NodeTextCollator().compare(t, nodes_[kid - 1].text) < 0;
    });
    return static_cast<int>(it - kids.begin());
}

int NodeTree::add(int parent, const QString& key, const QString& text, const QString& image) {
    // Refused before observers hear anything, so each aboutToAdd is followed by added. Empty keys
    // may repeat because they are never indexed.
    if (!key.isEmpty() && byKey_.contains(key)) return 0;
    if (!isNode(parent)) parent = 0;
    std::vector<int>& kids = kidsOf(parent);
    // The top level has no sorted flag, so its nodes are appended.
    const bool sorted = parent != 0 && nodes_[parent - 1].sorted;
    const int place = sorted ? sortedPlace(kids, text) : static_cast<int>(kids.size());
    for (NodeTreeObserver* o : observers_) o->aboutToAdd(parent, place);
    Node node;
    node.key = key;
    node.text = text;
    node.tag = text;
    node.image = image;
    node.parent = parent;
    node.serial = nextSerial_++;
    nodes_.push_back(std::move(node));
    // The new node is last in nodes_, so its index is the new count and no existing index shifts.
    const int index = count();
    // nodes_ may have moved: look the parent's list up again.
    std::vector<int>& list = kidsOf(parent);
    list.insert(list.begin() + place, index);
    if (!key.isEmpty()) byKey_.insert(key, index);
    bySerial_.insert(nodes_.back().serial, index);
    for (NodeTreeObserver* o : observers_) o->added();
    return index;
}

void NodeTree::remove(int node) {
    if (!isNode(node)) return;
    const int parentNode = nodes_[node - 1].parent;
    // The row must be looked up while the node is still in its parent's list.
    for (NodeTreeObserver* o : observers_) o->aboutToRemove(parentNode, row(node));
    // Mark the subtree, then close the gaps in creation order.
    std::vector<bool> gone(nodes_.size() + 1, false);
    std::vector<int> walk{node};
    while (!walk.empty()) {
        const int n = walk.back();
        walk.pop_back();
        gone[n] = true;
        for (int k : nodes_[n - 1].kids) walk.push_back(k);
    }
    // Maps old index to new, 0 for a removed node. Removing node 2 with its child 4 out of five
    // gives 1 to 1, 3 to 2 and 5 to 3.
    std::vector<int> moved(nodes_.size() + 1, 0);
    std::vector<Node> kept;
    kept.reserve(nodes_.size());
    for (int n = 1; n <= count(); ++n) {
        if (gone[n]) continue;
        kept.push_back(std::move(nodes_[n - 1]));
        moved[n] = static_cast<int>(kept.size());
    }
    auto renumber = [&moved](std::vector<int>& list) {
        std::vector<int> out;
        out.reserve(list.size());
        for (int k : list)
            if (moved[k] != 0) out.push_back(moved[k]);
        list = std::move(out);
    };
    nodes_ = std::move(kept);
    for (Node& n : nodes_) {
        // A kept node never had a removed parent, since the whole subtree goes, so a nonzero
        // parent stays nonzero here.
        n.parent = n.parent != 0 ? moved[n.parent] : 0;
        renumber(n.kids);
    }
    renumber(top_);
    // Becomes 0 when the selected node was in the removed subtree.
    selected_ = selected_ != 0 ? moved[selected_] : 0;
    // Must come before removed(), so that observers looking up a key or serial get the new
    // indices.
    reindex();
    for (NodeTreeObserver* o : observers_) o->removed();
}

// nextSerial_ is not reset, so a serial from before the clearing never matches a later node.
void NodeTree::clear() {
    for (NodeTreeObserver* o : observers_) o->aboutToClear();
    nodes_.clear();
    top_.clear();
    byKey_.clear();
    bySerial_.clear();
    selected_ = 0;
    for (NodeTreeObserver* o : observers_) o->cleared();
}

void NodeTree::reindex() {
    byKey_.clear();
    bySerial_.clear();
    for (int n = 1; n <= count(); ++n) {
        const Node& node = nodes_[n - 1];
        if (!node.key.isEmpty()) byKey_.insert(node.key, n);
        bySerial_.insert(node.serial, n);
    }
}

int NodeTree::indexOfKey(const QString& key) const { return key.isEmpty() ? 0 : byKey_.value(key, 0); }

QString NodeTree::key(int node) const { return isNode(node) ? at(node)->key : QString(); }
QString NodeTree::text(int node) const { return isNode(node) ? at(node)->text : QString(); }
QString NodeTree::tag(int node) const { return isNode(node) ? at(node)->tag : QString(); }
QString NodeTree::image(int node) const { return isNode(node) ? at(node)->image : QString(); }
QString NodeTree::selectedImage(int node) const { return isNode(node) ? at(node)->selectedImage : QString(); }
QString NodeTree::expandedImage(int node) const { return isNode(node) ? at(node)->expandedImage : QString(); }

void NodeTree::changed(int node) {
    for (NodeTreeObserver* o : observers_) o->nodeChanged(node);
}

void NodeTree::setText(int node, const QString& text) {
    if (Node* n = at(node); n && n->text != text) {
        n->text = text;
        changed(node);
    }
}

void NodeTree::setTag(int node, const QString& tag) {
    // Observers are not told of a Tag change.
    if (Node* n = at(node)) n->tag = tag;
}

void NodeTree::setImage(int node, const QString& key) {
    if (Node* n = at(node)) {
        n->image = key;
        changed(node);
    }
}

void NodeTree::setSelectedImage(int node, const QString& key) {
    if (Node* n = at(node)) {
        n->selectedImage = key;
        changed(node);
    }
}

void NodeTree::setExpandedImage(int node, const QString& key) {
    if (Node* n = at(node)) {
        n->expandedImage = key;
        changed(node);
    }
}

QString NodeTree::shownImage(int node) const {
    const Node* n = at(node);
    if (!n) return {};
    if (node == selected_ && !n->selectedImage.isEmpty()) return n->selectedImage;
    if (n->expanded && !n->expandedImage.isEmpty()) return n->expandedImage;
    return n->image;
}

bool NodeTree::isExpanded(int node) const { return isNode(node) && at(node)->expanded; }

void NodeTree::setExpanded(int node, bool expanded) {
    Node* n = at(node);
    if (!n) return;
    // Stands before the equality check, so expanding an already expanded node still sorts it if
    // needed, and the order is settled before the expansion is reported.
    if (expanded && !n->sorted && !n->keepOrder) setSorted(node, true);
    if (n->expanded == expanded) return;
    n->expanded = expanded;
    changed(node);
}

bool NodeTree::keepsOrder(int node) const { return isNode(node) && at(node)->keepOrder; }

void NodeTree::setKeepsOrder(int node, bool keep) {
    if (Node* n = at(node)) n->keepOrder = keep;
}

bool NodeTree::isSorted(int node) const { return isNode(node) && at(node)->sorted; }

void NodeTree::setSorted(int node, bool sorted) {
    Node* n = at(node);
    if (!n || n->sorted == sorted) return;
    n->sorted = sorted;
    // Switching the flag off leaves the present order; only later additions go to the end.
    if (sorted) sortKids(node);
}

// Reorders only the list of indices, so every node keeps its number. The caller must pass an
// existing node.
void NodeTree::sortKids(int node) {
    for (NodeTreeObserver* o : observers_) o->aboutToReorder();
    std::vector<int>& kids = nodes_[node - 1].kids;
    const QCollator& collator = NodeTextCollator();
    std::stable_sort(kids.begin(), kids.end(),
                     [&](int a, int b) { return collator.compare(nodes_[a - 1].text, nodes_[b - 1].text) < 0; });
    for (NodeTreeObserver* o : observers_) o->reordered();
}

void NodeTree::select(int node) {
    if (!isNode(node)) node = 0;
    if (node == selected_) return;
    const int was = selected_;
    // Set before both notifications, so shownImage already gives the new picture for the old and
    // the new node.
    selected_ = node;
    if (was != 0) changed(was);
    if (node != 0) changed(node);
}

int NodeTree::parent(int node) const { return isNode(node) ? at(node)->parent : 0; }

int NodeTree::child(int node) const {
    const Node* n = at(node);
    return n && !n->kids.empty() ? n->kids.front() : 0;
}

int NodeTree::row(int node) const {
    if (!isNode(node)) return -1;
    const std::vector<int>& list = childList(at(node)->parent);
    return static_cast<int>(std::find(list.begin(), list.end(), node) - list.begin());
}

int NodeTree::next(int node) const {
    const int r = row(node);
    if (r < 0) return 0;
    const std::vector<int>& list = childList(parent(node));
    return r + 1 < static_cast<int>(list.size()) ? list[r + 1] : 0;
}

int NodeTree::children(int node) const { return isNode(node) ? static_cast<int>(at(node)->kids.size()) : 0; }

// The reference holds only until the tree next changes.
const std::vector<int>& NodeTree::childList(int node) const {
    if (node == 0) return top_;
    return isNode(node) ? at(node)->kids : kNoNodeKids;
}

// Serials start at 1, so the 0 given for no node finds nothing in indexOfSerial.
std::uint64_t NodeTree::serial(int node) const { return isNode(node) ? at(node)->serial : 0; }
int NodeTree::indexOfSerial(std::uint64_t serial) const { return bySerial_.value(serial, 0); }

void NodeTree::addObserver(NodeTreeObserver* observer) {
    // A second registration is ignored; it would otherwise deliver each notification twice.
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

// Erasing shifts the list that the notification loops walk, so observers must not call this from
// within a callback.
void NodeTree::removeObserver(NodeTreeObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}
