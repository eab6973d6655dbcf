// The picture lists of the mail lists and of the folder tree: their definition
// files ("key","file" lines, CP932, CR LF) in the program folder, rewritten
// from the built-in lists when older than them, and the loading of the
// pictures they name into the shared image lists. Pictures are read through a
// reader that the window library installs; windowless programs keep the keys
// only, which is all that rows and lookups need.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

class ImageList;

using ImageListLine = QPair<QString, QString>;  // key, picture file

namespace AllDEF {

// The built-in lists of "image.ini" (mail lists) and "image2.ini" (tree).
const QList<ImageListLine>& MailImageDefaults();
const QList<ImageListLine>& TreeImageDefaults();
// The file text of a list: one "key","file" line each, CP932, CR LF.
QByteArray ImageListFileBytes(const QList<ImageListLine>& lines);
// The (key, file) pairs of a definition file's bytes, field by field.
QList<ImageListLine> ImageListFileRead(const QByteArray& bytes);

// A toolbar's picture list: writes listFile from the defaults when missing,
// then gives the (key, path) of every picture it names that lies in
// pictureFolder; a line whose picture is missing is left out, an unreadable
// list gives what was read.
QList<ImageListLine> PictureListLoad(const QString& listFile, const QList<ImageListLine>& defaults,
                                     const QString& pictureFolder);

// True when the file is missing or its last write, as "yyyy/MM/dd", sorts
// before dateText.
bool ImageFileOld(const QString& path, const QString& dateText);

// Fill the shared lists (MailImage(0) at 32, MailImage(1) at 16, TreeImage
// at 16) from programFolder's "image.ini" / "image2.ini", writing the built-in
// list first when the file is old. A missing picture is replaced by
// "Null.bmp"; a damaged one or a repeated key ends the load, keeping what was
// added. False when it ended early.
bool MailImageLoad(const QString& programFolder);
bool TreeImageLoad(const QString& programFolder);

// 1-based index in the large mail list of the key (trimmed of "\"); 1 when
// not there.
int ImageIndexGet(const QString& key);

}  // namespace AllDEF

// Reads a picture at size x size; nullopt when it cannot be read. Without a
// reader a picture is an empty QVariant under its key.
using PictureReader = std::optional<QVariant> (*)(const QString& path, int size);
void InstallPictureReader(PictureReader reader);

// The shared lists the loaders fill: published by the data form.
struct SharedImageLists {
    ImageList* mailLarge = nullptr;
    ImageList* mailSmall = nullptr;
    ImageList* tree = nullptr;
};
void PublishImageLists(const SharedImageLists& lists);
ImageList* SharedTreeImageList();

// 1-based positions in the tree list, set by TreeImageLoad.
extern int OpenHolderIndex;
extern int CloseHolderIndex;
extern int NullImageIndex;
