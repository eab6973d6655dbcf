/*
 * Supplies the tool bar's pictures as pairs of key and file. The built-in pairs are made once and
 * handed to the list loader together with the paths of the list file and the picture folder. The
 * keys are those the button table uses as picture keys, so a new button with a picture needs a
 * pair here too.
 */
#include "composer/window/send_toolbar.h"

#include "foundation/tables/image_list_file.h"

namespace ComposeWindow {

const QList<QPair<QString, QString>>& SendImageDefaults() {
    // A function static: built on the first call, so the returned reference stays valid.
    static const QList<QPair<QString, QString>> lines = [] {
        const char* pairs[][2] = {
            {"MAILSEND", "Mail16a.ico"}, {"MAILMEMO", "Note13.ico"}, {"PREVIEW", "Camera.ico"},
            {"TEXT", "Prop.bmp"},        {"HTML", "Earth.ico"},      {"IMAGE", "Bmp.bmp"},
            {"URL", "Net13.ico"},        {"FONT", "Font02.ico"},     {"BOLD", "Bld.bmp"},
            {"UNDERLINE", "Undrln.bmp"}, {"ITALIC", "Itl.bmp"},      {"UNDO", "Undo.bmp"},
            {"REDO", "Redo.bmp"},        {"FIND", "Find.bmp"},       {"LEFT", "Lft.bmp"},
            {"CENTER", "Cnt.bmp"},       {"RIGHT", "Rt.bmp"},        {"FRONT", "Front.bmp"},
            {"BACK", "Back.bmp"},        {"COPY", "Copy.bmp"},       {"CUT", "Cut.bmp"},
            {"PASTE", "Paste.bmp"},      {"TABLE", "Rectangl.bmp"},  {"NEW", "New.bmp"},
            {"COLOR", "Pens03.ico"},     {"INDENT", "Tab-rht.bmp"},  {"OUTDENT", "Tab-left.bmp"},
        };
        QList<QPair<QString, QString>> out;
        for (const auto& pair : pairs) out.append({QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1])});
        return out;
    }();
    return lines;
}

QList<QPair<QString, QString>> ToolbarImagesLoad(const QString& programFolder) {
    // The paths are joined without a separator, so programFolder must end with a slash.
    return AllDEF::PictureListLoad(programFolder + QString::fromUtf16(kSendImageFile), SendImageDefaults(),
                                   programFolder + QString::fromUtf16(kPictureFolder));
}

}  // namespace ComposeWindow
