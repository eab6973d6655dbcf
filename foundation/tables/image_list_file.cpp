/*
 * Turns the definition files of the picture lists into filled image lists. A load first writes the
 * built-in list when the file is missing or old, then reads the (key, file) pairs, finds a path
 * for each picture, reads it through the installed reader and adds it under its key. The target
 * lists belong to others and must be published before a load, and the reader must be installed by
 * then if real pictures are wanted. Index numbers follow from the order in which pictures were
 * added, so each load can change them.
 */
#include "foundation/tables/image_list_file.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/files/program_folder.h"
#include "foundation/hook_registry.h"
#include "foundation/tables/image_list.h"
#include "foundation/tables/table_texts.h"
#include "foundation/text/base_texts.h"
#include "platform/cp932.h"

#include <QDateTime>
#include <QFileInfo>

// Values that hold until the tree list is loaded: 0 is no picture, since indexes start at 1.
int OpenHolderIndex = 0;
int CloseHolderIndex = 0;
int NullImageIndex = 1;

namespace {

PictureReader g_reader = nullptr;
// The constant exists for its initializer, which registers the check at start-up. The check looks
// at g_reader when it is called, so a reader installed later is seen.
[[maybe_unused]] const bool imageListFileHooks = HookRegistry::Add("InstallPictureReader", [] { return g_reader != nullptr; });
ImageList* g_tree = nullptr;

const QString kPictureFolderName = QStringLiteral("画像/");
const QString kNullPicture = QStringLiteral("Null.bmp");

// One field as a sequential field read takes it: a quoted text up to its
// closing quote, else the text up to the next comma or line end, trimmed.
QString nextField(const QString& text, qsizetype& at) {
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
    QString field;
    // A quoted field may hold commas and line breaks. A doubled quote is not an escape: the first
    // quote after the opening one ends the field, and without a closing quote the field runs to
    // the end of the text.
    if (at < text.size() && text[at] == u'"') {
        const qsizetype close = text.indexOf(u'"', at + 1);
        const qsizetype end = close < 0 ? text.size() : close;
        field = text.mid(at + 1, end - at - 1);
        // Anything between the closing quote and the next comma or line end is dropped.
        at = close < 0 ? text.size() : close + 1;
        while (at < text.size() && text[at] != u',' && text[at] != u'\r' && text[at] != u'\n') ++at;
    } else {
        const qsizetype start = at;
        while (at < text.size() && text[at] != u',' && text[at] != u'\r' && text[at] != u'\n') ++at;
        field = text.mid(start, at - start).trimmed();
    }
    // One comma or a whole run of line breaks is consumed, so blank lines give no fields. For
    // "TEXT","txt.bmp" with CR LF, the first call stops at 7, behind the comma, and the second at
    // 18, behind the line end.
    if (at < text.size() && text[at] == u',') {
        ++at;
    } else {
        while (at < text.size() && (text[at] == u'\r' || text[at] == u'\n')) ++at;
    }
    return field;
}

// Blanks and line breaks after the last field count as the end; otherwise they would give one
// more, empty pair.
bool atEnd(const QString& text, qsizetype at) {
    for (; at < text.size(); ++at) {
        if (!text[at].isSpace()) return false;
    }
    return true;
}

// The picture of a line: the program folder's own, else the station's copy;
// "Null.bmp" from either in place of a missing one; "" when none is there.
QString picturePath(const QString& programFolder, const QString& file) {
    const QStringList folders{programFolder + kPictureFolderName, StationShareFolder() + kPictureFolderName};
    // Names are the outer loop, so the station's copy of the wanted picture wins over a "Null.bmp"
    // in the program folder.
    for (const QString& name : {file, kNullPicture}) {
        for (const QString& folder : folders) {
            if (BaseModule::FileExists(folder + name)) return folder + name;
        }
    }
    return QString();
}

std::optional<QVariant> readPicture(const QString& path, int size) {
    // An empty QVariant inside the optional is a success without a picture; nullopt would make the
    // loaders stop.
    if (!g_reader) return QVariant();
    return g_reader(path, size);
}

// Writing gives the file a new modification time, so with a correct clock the list is not replaced
// again at the next start and later changes by the user stay.
void writeDefaultsWhenOld(const QString& path, const char* date, const QList<ImageListLine>& defaults) {
    if (AllDEF::ImageFileOld(path, QString::fromLatin1(date)))
        WriteFileTold(path, AllDEF::ImageListFileBytes(defaults), QString::fromUtf16(TableTexts::kNotSaved));
}

QList<ImageListLine> fileLines(const QString& path) {
    QByteArray bytes;
    // An unreadable file gives no lines, so the loaders end with an emptied list and still return
    // true.
    if (!BaseModule::MyFileRead(path, bytes)) return {};
    return AllDEF::ImageListFileRead(bytes);
}

}  // namespace

namespace AllDEF {

// The order matters: with all pictures found, "TEXT" gets index 1, the one ImageIndexGet falls
// back to for an unknown key.
const QList<ImageListLine>& MailImageDefaults() {
    static const QList<ImageListLine> lines{
        {QStringLiteral("TEXT"), QStringLiteral("txt.bmp")},
        {QStringLiteral("WINDOC"), QStringLiteral("Windoc.bmp")},
        {QStringLiteral("KING"), QStringLiteral("キングポストマン.BMP")},
        {QStringLiteral("POST"), QStringLiteral("ポストマン.BMP")},
        {QStringLiteral("KAME"), QStringLiteral("リアルかめ.BMP")},
        {QStringLiteral("RABI"), QStringLiteral("リアルうさ.BMP")},
        {QStringLiteral("BEAR"), QStringLiteral("リアルくま.BMP")},
        {QStringLiteral("CAT"), QStringLiteral("リアルねこ.BMP")},
        {QStringLiteral("DOGY"), QStringLiteral("イヌ.BMP")},
        {QStringLiteral("HAM"), QStringLiteral("ハムスター.BMP")},
        {QStringLiteral("PENG"), QStringLiteral("ペンギン.BMP")},
        {QStringLiteral("MECA"), QStringLiteral("ひみつメカ.BMP")},
        {QStringLiteral("UMA"), QStringLiteral("アンノウン.BMP")},
        {QStringLiteral("未開封"), QStringLiteral("メールフォルダ青.BMP")},
        {QStringLiteral("PART"), QStringLiteral("Sharing.bmp")},
        {QStringLiteral("未添付"), QStringLiteral("Clip01.ico")},
        {QStringLiteral("添付"), QStringLiteral("Clip06.ico")},
        {QStringLiteral("ゴミ箱"), QStringLiteral("Trash02a.ico")},
        {QStringLiteral("ゴミ箱火"), QStringLiteral("Trash02b.ico")},
        {QStringLiteral("ERR"), QStringLiteral("Misc06.ico")},
    };
    return lines;
}

// "NULL" stands first, so that its index agrees with the 1 that NullImageIndex starts from.
const QList<ImageListLine>& TreeImageDefaults() {
    static const QList<ImageListLine> lines{
        {QStringLiteral("NULL"), QStringLiteral("Null.bmp")},
        {QStringLiteral("FRONT"), QStringLiteral("Front.bmp")},
        {QStringLiteral("BACK"), QStringLiteral("Back.bmp")},
        {QStringLiteral("EXPLORER"), QStringLiteral("Explorer.ico")},
        {QStringLiteral("CLOSEHOLDER"), QStringLiteral("Clsdfold.ico")},
        {QStringLiteral("OPENHOLDER"), QStringLiteral("Openfold.ico")},
        {QStringLiteral("DROP1"), QStringLiteral("Drag1pg.ico")},
        {QStringLiteral("DROP2"), QStringLiteral("Drag2pg.ico")},
        {QStringLiteral("SAVE"), QStringLiteral("Disk04.ico")},
        {QStringLiteral("COPY"), QStringLiteral("Copy.bmp")},
        {QStringLiteral("FIND"), QStringLiteral("Find.bmp")},
        {QStringLiteral("FINDSTOP"), QStringLiteral("Misc06.ico")},
        {QStringLiteral("HELP"), QStringLiteral("Help.bmp")},
        {QStringLiteral("REGIST"), QStringLiteral("Wrench.ico")},
        {QStringLiteral("PREVIEW"), QStringLiteral("Entirnet.ico")},
        {QStringLiteral("LOG"), QStringLiteral("log.bmp")},
        {QStringLiteral("LARGE"), QStringLiteral("Vw-lrgic.bmp")},
        {QStringLiteral("LIST"), QStringLiteral("Vw-list.bmp")},
        {QStringLiteral("DETAIL"), QStringLiteral("Vw-dtls.bmp")},
        {QStringLiteral("PRINTER"), QStringLiteral("Print.bmp")},
        {QStringLiteral("TEXT"), QStringLiteral("Txt.bmp")},
        {QStringLiteral("HOLDERDOWN"), QStringLiteral("Folder04.ico")},
        {QStringLiteral("MAILNEWWRITE"), QStringLiteral("Pen04.ico")},
        {QStringLiteral("MAILREWRITE"), QStringLiteral("Mail12.ico")},
        {QStringLiteral("MAILRESEND"), QStringLiteral("Mail05b.ico")},
        {QStringLiteral("MAILOPEN"), QStringLiteral("Mail01b.ico")},
        {QStringLiteral("MAILNSEND"), QStringLiteral("Mail16b.ico")},
        {QStringLiteral("MAIL0SEND"), QStringLiteral("Mail16a.ico")},
        {QStringLiteral("MAILNRECV"), QStringLiteral("Mail19b.ico")},
        {QStringLiteral("MAIL0RECV"), QStringLiteral("Mail19a.ico")},
        {QStringLiteral("FACE"), QStringLiteral("Face02.ico")},
        {QStringLiteral("MAILER"), QStringLiteral("Entirnet.ico")},
        {QStringLiteral("MAILTEXT"), QStringLiteral("text.ico")},
        {QStringLiteral("MAILSRC"), QStringLiteral("src.ico")},
        {QStringLiteral("MAILHTML"), QStringLiteral("html.ico")},
        {QStringLiteral("USER"), QStringLiteral("Handshak.ico")},
        {QStringLiteral("CHART"), QStringLiteral("Graph07.ico")},
        {QStringLiteral("CONNECT"), QStringLiteral("Net09a.ico")},
        {QStringLiteral("DISCONNECT"), QStringLiteral("Net09b.ico")},
        {QStringLiteral("POSTPET"), QStringLiteral("リアルくま.BMP")},
    };
    return lines;
}

QByteArray ImageListFileBytes(const QList<ImageListLine>& lines) {
    QString text;
    // Nothing is escaped, so neither text may hold a double quote: nextField would end the field
    // there.
    for (const ImageListLine& line : lines)
        text += u'"' + line.first + QStringLiteral("\",\"") + line.second + QStringLiteral("\"\r\n");
    return Cp932::encode(text);
}

QList<ImageListLine> ImageListFileRead(const QByteArray& bytes) {
    const QString text = Cp932::decode(bytes);
    QList<ImageListLine> lines;
    qsizetype at = 0;
    // Fields are paired by count, not by line: a line with one field takes the first field of the
    // next line as its file. Each pass consumes at least one character while text is left, so the
    // loop ends. A last key without a partner gets an empty file name.
    while (!atEnd(text, at)) {
        QString key = nextField(text, at);
        QString file = nextField(text, at);
        lines.append({key, file});
    }
    return lines;
}

// Unlike the shared lists, this one is not rewritten when old, gets no "Null.bmp" in place of a
// missing picture, and may hold a key twice.
QList<ImageListLine> PictureListLoad(const QString& listFile, const QList<ImageListLine>& defaults,
                                     const QString& pictureFolder) {
    if (!QFileInfo::exists(listFile))
        WriteFileTold(listFile, ImageListFileBytes(defaults), QString::fromUtf16(TableTexts::kNotSaved));
    QList<ImageListLine> pictures;
    for (const ImageListLine& line : fileLines(listFile)) {
        const QString path = pictureFolder + line.second;
        // An empty name would give the path of the folder itself; isFile also turns away a folder
        // that bears a picture's name.
        if (!line.second.isEmpty() && QFileInfo(path).isFile()) pictures.append({line.first, path});
    }
    return pictures;
}

bool ImageFileOld(const QString& path, const QString& dateText) {
    if (!BaseModule::FileExists(path)) return true;
    const QString written = QFileInfo(path).lastModified().toString(QStringLiteral("yyyy/MM/dd"));
    // Text order equals date order because year, month and day have fixed widths: "2002/05/30"
    // sorts before "2002/05/31" and is old, while a file written on the day itself is not.
    return written < dateText;
}

bool MailImageLoad(const QString& programFolder) {
    const QString path = programFolder + QStringLiteral("image.ini");
    // Done before the lists are checked, so the definition file is made even when no lists are
    // published.
    writeDefaultsWhenOld(path, "2002/05/31", MailImageDefaults());
    ImageList* large = SharedMailImageList(true);
    ImageList* small = SharedMailImageList(false);
    if (!large || !small) return false;
    large->clear();
    small->clear();
    for (const ImageListLine& line : fileLines(path)) {
        const QString picture = picturePath(programFolder, line.second);
        // With not even "Null.bmp" found, the line is skipped without leaving a gap: the pictures
        // after it move up by one index.
        if (picture.isEmpty()) continue;
        if (large->indexOfKey(line.first) != 0) return false;
        const std::optional<QVariant> big = readPicture(picture, 32);
        // Both sizes are read before either is added. The two lists thus keep the same keys at the
        // same indexes, even when a picture fails and the load ends here.
        const std::optional<QVariant> little = readPicture(picture, 16);
        if (!big || !little) return false;
        large->add(line.first, *big);
        small->add(line.first, *little);
    }
    return true;
}

bool TreeImageLoad(const QString& programFolder) {
    const QString path = programFolder + QStringLiteral("image2.ini");
    // Reset before the load, so that a file without a "NULL" line leaves the first picture as the
    // fallback and not the index of an earlier load.
    NullImageIndex = 1;
    writeDefaultsWhenOld(path, "2001/12/15", TreeImageDefaults());
    if (!g_tree) return false;
    g_tree->clear();
    for (const ImageListLine& line : fileLines(path)) {
        const QString picture = picturePath(programFolder, line.second);
        if (picture.isEmpty()) continue;
        if (g_tree->indexOfKey(line.first) != 0) return false;
        const std::optional<QVariant> image = readPicture(picture, 16);
        if (!image) return false;
        const int added = g_tree->add(line.first, *image);
        // The index comes from add, not from the line number, because skipped lines shift the
        // later pictures.
        if (line.first == u"OPENHOLDER") OpenHolderIndex = added;
        if (line.first == u"CLOSEHOLDER") CloseHolderIndex = added;
        if (line.first == u"NULL") NullImageIndex = added;
    }
    return true;
}

// Searching the large list is enough, as MailImageLoad gives the small one the same indexes. With
// the full built-in list loaded, "\POST" is trimmed to "POST" and gives 4. The result is 1 also
// when no list is published or the list is empty, so it does not prove that a picture exists.
int ImageIndexGet(const QString& key) {
    const ImageList* large = SharedMailImageList(true);
    if (!large) return 1;
    const int index = large->indexOfKey(BaseModule::TrimChars(key, '\\'));
    return index == 0 ? 1 : index;
}

}  // namespace AllDEF

// Affects later loads only: pictures already in the lists are not read again.
void InstallPictureReader(PictureReader reader) { g_reader = reader; }

// Stores the pointers without taking ownership. A default-made SharedImageLists withdraws all
// three lists, after which both loaders return false.
void PublishImageLists(const SharedImageLists& lists) {
    PublishMailImageLists(lists.mailLarge, lists.mailSmall);
    g_tree = lists.tree;
}

ImageList* SharedTreeImageList() { return g_tree; }
