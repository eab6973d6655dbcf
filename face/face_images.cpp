/*
 * Supplies the toolbar pictures by choosing a picture folder and handing it to the list loader
 * together with the built-in lines.
 */
#include "face/face_images.h"

#include "face/face_texts.h"
#include "foundation/files/base_files.h"
#include "foundation/files/program_folder.h"

namespace FaceImages {

const QList<ImageListLine>& Defaults() {
    static const QList<ImageListLine> lines = {
        {QStringLiteral("EDIT"), QStringLiteral("Exe.bmp")},       {QStringLiteral("COPY"), QStringLiteral("Camera.bmp")},
        {QStringLiteral("FIND"), QStringLiteral("Find.bmp")},      {QStringLiteral("LARGE"), QStringLiteral("Vw-lrgic.bmp")},
        {QStringLiteral("LIST"), QStringLiteral("Vw-List.bmp")},   {QStringLiteral("DETAIL"), QStringLiteral("Vw-dtls.bmp")},
        {QStringLiteral("SAVE"), QStringLiteral("Disk04.ico")},    {QStringLiteral("DEL"), QStringLiteral("Delete.bmp")},
        {QStringLiteral("OPEN"), QStringLiteral("Openfold.ico")},
    };
    return lines;
}

QList<ImageListLine> FaceImageListSet(const QString& folder) {
    // The folder's own pictures win as a whole: once that folder exists, the station's is not
    // consulted, even for a picture it lacks. The list file is taken from the given folder in
    // either case.
    QString pictures = folder + FaceTexts::kPictureFolder;
    if (!BaseModule::FolderExists(pictures)) pictures = StationShareFolder() + FaceTexts::kPictureFolder;
    return AllDEF::PictureListLoad(folder + FaceTexts::kImageFile, Defaults(), pictures);
}

}  // namespace FaceImages
