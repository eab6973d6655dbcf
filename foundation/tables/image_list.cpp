/*
 * Keeps keys and pictures in two parallel lists that grow and empty together, so one 1-based index
 * fits both and 0 is free to mean "no such key". The published pair is held as plain pointers
 * without ownership: null must be published before the lists are destroyed.
 */
#include "foundation/tables/image_list.h"

int ImageList::add(const QString& key, const QVariant& picture) {
    keys_.append(key);
    pictures_.append(picture);
    return count();
}

void ImageList::clear() {
    keys_.clear();
    pictures_.clear();
}

int ImageList::indexOfKey(const QString& key) const {
    const qsizetype i = keys_.indexOf(key);
    return i < 0 ? 0 : static_cast<int>(i) + 1;
}

QString ImageList::key(int index) const {
    return index >= 1 && index <= count() ? keys_[index - 1] : QString();
}

QVariant ImageList::picture(int index) const {
    return index >= 1 && index <= count() ? pictures_[index - 1] : QVariant();
}

namespace {
ImageList* g_largeMailImages = nullptr;
ImageList* g_smallMailImages = nullptr;
}  // namespace

ImageList* SharedMailImageList(bool large) { return large ? g_largeMailImages : g_smallMailImages; }

void PublishMailImageLists(ImageList* large, ImageList* small) {
    g_largeMailImages = large;
    g_smallMailImages = small;
}
