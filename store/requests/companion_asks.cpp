#include "store/requests/companion_asks.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/controls/msg_box_options.h"
#include "foundation/files/base_files.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/percent_decode.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/main_options.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/companions/record_senders.h"
#include "maillib/mailers/mailer_find.h"
#include "maillib/rows/row_addresses.h"
#include "platform/kivo_map.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace TreeModule {

namespace {

constexpr int kPetStart = 1;
constexpr int kPetMailNotice = 2;
const QString kPlugInFolder = QStringLiteral("プラグインフォルダ");
const QString kFileMissing = QStringLiteral("ファイルが存在しません！");
// A PostPet row comes from the pet switcher's pet list: a row the family
// adds by ﾒｰﾗｰ登録 is a plain mail client unless PostPet's window is open.
const QString kNoPetMailer = QStringLiteral(
    "ペット（%1）を表示できません。\r\nPostPetがﾒｰﾗｰとして登録されていません。\r\n"
    "ﾌｧｲﾙ → ｲﾝﾎﾟｰﾄ → ﾒｰﾗｰ(Pexo形式) で、PostPetのﾌｫﾙﾀﾞの「ペットの部屋」にある"
    "Pexo.iniを選んでください。");

// Set once the family heard that the pet cannot be shown, for this run.
bool g_petCannotShowTold = false;

void SendRecord(int slot, const CompanionRecord& r) {
    Companions::TaskDataSend(slot, QOR_Module::CompanionRecordMake(r.Kind, r));
}

// The start folder of the first registered mail client of the PostPet type;
// false when none is registered.
bool PostPetMailerFolder(QString& folder) {
    const Table* mailers = TableList(MailBoxes::kMailers);
    if (!mailers) return false;
    for (int row = 1; row <= mailers->rowCount(); ++row) {
        if (LVBaseModule::CellNumber(mailers->cell(row, MailerRow::kMailerType)) != 1) continue;
        folder = mailers->cell(row, MailerRow::kFolder);
        return true;
    }
    return false;
}

// A mailto text's key: the text before the first "=" outside double quotes.
// -1 as the position when the piece has no such "=".
qsizetype KeyEnd(const QString& piece) {
    bool quoted = false;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        if (piece[i] == u'"') quoted = !quoted;
        else if (piece[i] == u'=' && !quoted) return i;
    }
    return -1;
}

// The composer's record is one channel line of TAB-separated fields: a text
// from outside keeps none of the characters that would end or split it.
QString OneField(QString text) {
    for (QChar& c : text)
        if (c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0)) c = u' ';
    return text;
}

QString TrimmedKey(QString key) {
    key.remove(u'\\');
    key.remove(u'"');
    qsizetype from = 0;
    qsizetype to = key.size();
    while (from < to && key[from].unicode() <= 0x20) ++from;
    while (to > from && key[to - 1].unicode() <= 0x20) --to;
    return key.mid(from, to - from);
}

QString TrimmedBlanks(const QString& value) {
    qsizetype from = 0;
    qsizetype to = value.size();
    while (from < to && (value[from] == u' ' || value[from] == QChar(0x3000))) ++from;
    while (to > from && (value[to - 1] == u' ' || value[to - 1] == QChar(0x3000))) --to;
    return value.mid(from, to - from);
}

CompanionRecord ComposeRecord(int useDefaultSender, const QString& from, const QString& to, const QString& cc,
                              const QString& subject) {
    CompanionRecord r;
    r.Kind = ChannelWord::Send;
    r.FromText = OneField(from);
    r.ToText = OneField(to);
    r.CcText = cc;  // the carbon copy does not travel to the composer
    r.OptionText = OneField(subject);
    if (useDefaultSender != 0) r.SenderAddress = LVBaseModule::DefaultSenderAddress();
    return r;
}

}  // namespace

CompanionRecord MailtoRecord(const QString& mailtoText) {
    // The address, then fields after "?", each ended by the next "?" or "&"
    // (a "&" of the text itself comes escaped, RFC 6068).
    const qsizetype question = mailtoText.indexOf(u'?');
    const QString address = question < 0 ? mailtoText : mailtoText.left(question);
    const QStringList pieces =
        question < 0 ? QStringList() : mailtoText.mid(question + 1).split(QRegularExpression(QStringLiteral("[?&]")));
    QString from;
    QString subject;
    for (const QString& piece : pieces) {
        const qsizetype end = KeyEnd(piece);
        if (end < 0) continue;
        const QString key = TrimmedKey(PercentText::DecodeUtf8(piece.left(end)));
        const QString value = TrimmedBlanks(OneField(PercentText::DecodeUtf8(piece.mid(end + 1))));
        if (key.compare(QLatin1String("SUBJECT"), Qt::CaseInsensitive) == 0) subject = value;
        else if (key.compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0) from = value;
    }
    return ComposeRecord(0, from, PercentText::DecodeUtf8(address), QString(), subject);
}

CompanionRecord MailFileRecord(const QString& path) {
    CompanionRecord r;
    r.Kind = ChannelWord::Mail;
    r.FilePath = path;
    r.OptionText = ChannelWord::DefaultHtmlInfo;
    return r;
}

bool MailFileViewReq(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        MainProgramCall::MsgOk(kFileMissing, MsgIcon::kCaution);
        return false;
    }
    SendRecord(SlotMailH, MailFileRecord(path));
    return true;
}

void MailURLSendReq(const QString& mailtoText) { SendRecord(SlotMailS, MailtoRecord(mailtoText)); }

void MailMakeReq(int useDefaultSender, const QString& from, const QString& to, const QString& cc,
                 const QString& subject) {
    SendRecord(SlotMailS, ComposeRecord(useDefaultSender, from, to, cc, subject));
}

void FaceWindowShow() {
    if (KivoMapActiveChk(SlotFace))
        Companions::TaskWindowChk(Companions::ProgramFileName(SlotFace), -1);
    else
        Companions::TaskActiveChkAndStart(SlotFace);
}

void WandrelNotice(int flags, double value, int cursorMode, int trainingMode, int flickerMode, const QString& text,
                   int mode) {
    const bool postPet = PostPetExistChk() != 0;
    if (!postPet && BaseModule::FolderExists(ProgramFolder() + kPlugInFolder) == 0) return;
    const ProxyOptions& saved = MainOptions::Current();
    const bool petRuns = Companions::SlotStates[SlotWandrel] != SlotStateNone;
    QString petFolder;
    if (flags & kPetStart) {
        if (g_petCannotShowTold) return;
        if (!postPet) {
            petFolder = ProgramFolder();
        } else if (!PostPetMailerFolder(petFolder)) {
            WandrelCannotShowTold();
            MainProgramCall::Notice(kNoPetMailer.arg(text.isEmpty() ? saved.petKind : text));
            return;
        }
    } else if (flags & kPetMailNotice) {
        if (saved.petUse == 0) return;
        if (!petRuns) {
            // The pet starts with its saved settings and hears the notice.
            WandrelNotice(kPetStart | kPetMailNotice, saved.petSize, saved.petCursorMode,
                          saved.petTrainMode, saved.petFlickerMode, saved.petKind, int(value));
            return;
        }
    } else if (!petRuns) {
        return;
    }
    if (cursorMode == -1) cursorMode = saved.petCursorMode;
    if (trainingMode == -1) trainingMode = saved.petTrainMode;
    if (flickerMode == -1) flickerMode = saved.petFlickerMode;
    Companions::WandrelReq(flags, value, cursorMode, trainingMode, flickerMode, text, petFolder,
                            mode);
}

void WandrelCannotShowTold() { g_petCannotShowTold = true; }

void WandrelSwitchedOn() { g_petCannotShowTold = false; }

void WandrelStartSaved() {
    const ProxyOptions& saved = MainOptions::Current();
    WandrelNotice(kPetStart, saved.petSize, saved.petCursorMode, saved.petTrainMode, saved.petFlickerMode,
                  saved.petKind, -1);
}

int PostPetExistChk() {
    return MailModule::AppPathGet(QStringLiteral("PostPet20.exe")).isEmpty() &&
                   MailModule::AppPathGet(QStringLiteral("PostPet.exe")).isEmpty()
               ? 0
               : -1;
}

// The statistics window draws its charts with Qt Charts, which is linked.
int ChartOcxExistChk() { return -1; }

}  // namespace TreeModule
