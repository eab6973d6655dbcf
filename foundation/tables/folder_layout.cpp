/*
 * Builds the paths of the program's folders and files and makes the folders that are missing. Most
 * paths are a fixed name joined to ProgramFolder() with no look at the disk; the sound and picture
 * folders are chosen by whether the user's copy exists. MailFolderSet does the creating, and works
 * under the root it is given instead of asking ProgramFolder().
 */
#include "foundation/tables/folder_layout.h"

#include "foundation/channel/engine_file_path.h"
#include "foundation/files/base_files.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_texts.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString inProgramFolder(const char16_t* name) { return ProgramFolder() + QString::fromUtf16(name); }

// The user's own copy when there is one, else the station's read-only one.
QString userOrShared(const char16_t* name) {
    // Looked up anew on each call, so a folder the user makes while the program runs counts from
    // the next call on. The shared path is returned without a check that it exists.
    const QString own = inProgramFolder(name);
    if (BaseModule::FolderExists(own)) return own;
    return StationShareFolder() + QString::fromUtf16(name);
}

// Only the last level is made: a missing parent is a fault of the layout. A
// file standing where a folder belongs is a failure, not a folder.
bool makeWhenMissing(const QString& path) {
    if (BaseModule::FolderExists(path)) return QFileInfo(path).isDir();
    return QDir().mkdir(path);
}

// The position is the box number, and the range check in FolderCaptionGet must match these seven
// entries.
const char16_t* const kBoxShortNames[] = {u"受信", u"受信済", u"送信", u"送信済", u"圧縮", u"削除", u"メモ"};

}  // namespace

QString EngineWorkFolder() { return inProgramFolder(u"KivoSock/"); }
QString SaveFolder() { return inProgramFolder(u"保存/"); }
QString WorkFolder() { return inProgramFolder(u"WORK/"); }
QString SignFolder() { return inProgramFolder(u"署名/"); }
QString EnvelopeFileSuffix() { return QStringLiteral(".rcpt"); }
bool KeepsEnvelopes(int box) { return box == MailBoxes::kSend || box == MailBoxes::kSent; }
QString EnvelopeFileOf(int box, const QString& msid) { return MailBoxPath(box) + msid + EnvelopeFileSuffix(); }

bool IsHandInFileName(const QString& name) {
    QStringView mail(name);
    // At most one leading dot and one suffix are taken off: ".SSM1A2F.TMP.rcpt" becomes
    // "SSM1A2F.TMP.rcpt", then "SSM1A2F.TMP", which is what the name test sees.
    if (mail.startsWith(u'.')) mail = mail.mid(1);
    if (mail.endsWith(EnvelopeFileSuffix())) mail.chop(EnvelopeFileSuffix().size());
    return EngineFilePath::IsTempName(mail.toString(), EngineFilePath::HandInPrefix);
}
QString SoundFolder() { return userOrShared(u"音声/"); }
QString PictureFolder() { return userOrShared(u"画像/"); }

QString MailerInfFileName() { return inProgramFolder(u"mailer.inf"); }
QString WavInfoFileName() { return inProgramFolder(u"wavinfo.ini"); }
QString TemplateFileName() { return inProgramFolder(u"Template.html"); }
QString DengonFileName() { return inProgramFolder(u"dengon.ini"); }

QString SpamListFileName(int i) {
    if (i == 0) return inProgramFolder(u"meiwaketitle.ini");
    if (i == 1) return inProgramFolder(u"meiwakefrom.ini");
    return QString();
}

QString TreeFileName(int i) {
    if (i == 0) return inProgramFolder(u"TreeMailINF.inf");
    if (i == 1) return inProgramFolder(u"TreeUserINF.inf");
    return QString();
}

bool MailFolderSet(const QString& folder) {
    QString base = folder;
    // The names below are joined without a separator, so the root is brought to end in a slash
    // first.
    if (!base.endsWith(u'/')) base += u'/';
    const auto boxFolder = [&](int box) { return base + QString::fromUtf16(TableTexts::kMailBoxFolders[box]); };
    bool ok = makeWhenMissing(boxFolder(0));
    // Each call stands before "&& ok" so that it runs even after a failure; the other way round,
    // the first false would skip all later folders.
    ok = makeWhenMissing(base + QStringLiteral("KivoSock/")) && ok;
    ok = makeWhenMissing(boxFolder(11)) && ok;
    for (int box = 1; box <= 6; ++box) ok = makeWhenMissing(boxFolder(box)) && ok;
    for (const char16_t* name : {u"保存/", u"WORK/", u"署名/"})
        ok = makeWhenMissing(base + QString::fromUtf16(name)) && ok;
    return ok;
}

QString FolderCaptionGet(int box) {
    if (box < 0 || box > 6) return QString();
    return QString::fromUtf16(kBoxShortNames[box]) + QStringLiteral("ホルダー");
}
