// The picture lists that table rows index into: each picture has a key text and
// a 1-based index. The shared mail lists (large and small) are the ones every
// table gets with its columns. The list itself is windowless: a picture is kept
// as a QVariant (a QPixmap where windows exist), so tables and row helpers can
// look up keys in programs that never draw.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class ImageList {
public:
    // Adds a picture under its key; returns its 1-based index.
    int add(const QString& key, const QVariant& picture = QVariant());
    void clear();
    int count() const { return static_cast<int>(keys_.size()); }
    // 1-based index of the first picture with that key; 0 when none.
    int indexOfKey(const QString& key) const;
    // "" / an invalid variant outside 1..count().
    QString key(int index) const;
    QVariant picture(int index) const;

private:
    QList<QString> keys_;
    QList<QVariant> pictures_;
};

// The process-wide pair of mail image lists that the image-list loader fills
// and publishes; null until published.
ImageList* SharedMailImageList(bool large);
void PublishMailImageLists(ImageList* large, ImageList* small);
