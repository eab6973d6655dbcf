#include "store/requests/companion_asks.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/base_files.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/main_options.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/companions/record_senders.h"
#include "maillib/rows/row_addresses.h"
#include "platform/kivo_map.h"

#include <QFileInfo>
#include <QUrl>

namespace TreeModule {

namespace {

const QString kPostPetMailerType = QStringLiteral("1");
const QString kPlugInFolder = QStringLiteral("プラグインフォルダ");
const QString kFileMissing = QStringLiteral("ファイルが存在しません！");

void SendRecord(int slot, const CompanionRecord& r) {
    ProxyModule::TaskDataSend(slot, QOR_Module::CompanionRecordMake(r.Kind, r));
}

// The PostPet client is known as a mail client, or its plug-in folder is there.
bool PostPetKnown() {
    const Table* mailers = TableList(MailBoxes::kMailers);
    if (mailers && LVBaseModule::FindRow(*mailers, MailerRow::kMailerType, kPostPetMailerType, 0) > 0) return true;
    return BaseModule::FolderExists(ProgramFolder() + kPlugInFolder) != 0;
}

}  // namespace

CompanionRecord MailtoRecord(const QString& mailtoText) {
    CompanionRecord r;
    r.Kind = ChannelWord::Send;
    const int q = mailtoText.indexOf(QLatin1Char('?'));
    r.ToText = QUrl::fromPercentEncoding(mailtoText.left(q < 0 ? mailtoText.size() : q).toUtf8());
    if (q >= 0) {
        for (const QString& pair : mailtoText.mid(q + 1).split(QLatin1Char('&'))) {
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            const QString value = QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8());
            if (name.compare(QLatin1String("subject"), Qt::CaseInsensitive) == 0) r.OptionText = value;
            else if (name.compare(QLatin1String("from"), Qt::CaseInsensitive) == 0) r.FromText = value;
        }
    }
    return r;
}

CompanionRecord MailFileRecord(const QString& path) {
    CompanionRecord r;
    r.Kind = ChannelWord::Mail;
    r.FilePath = path;
    r.BoxNo = MailBoxes::kNoMailBox;
    r.OptionText = ChannelWord::DefaultHtmlInfo;
    return r;
}

bool MailFileViewReq(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        MainProgramCall::MsgOk(kFileMissing, 0);
        return false;
    }
    SendRecord(SlotMailH, MailFileRecord(path));
    return true;
}

void MailURLSendReq(const QString& mailtoText) { SendRecord(SlotMailS, MailtoRecord(mailtoText)); }

void MailMakeReq(int useDefaultSender, const QString& from, const QString& to, const QString& cc,
                 const QString& subject) {
    CompanionRecord r;
    r.Kind = ChannelWord::Send;
    r.FromText = from;
    r.ToText = to;
    r.ExtraText = cc;
    r.OptionText = subject;
    if (useDefaultSender == -1) r.SenderAddress = LVBaseModule::DefaultSenderAddress();
    SendRecord(SlotMailS, r);
}

void FaceWindowShow() {
    if (KivoMapActiveChk(SlotFace))
        ProxyModule::TaskWindowChk(ProxyModule::ProgramFileName(SlotFace), -1);
    else
        ProxyModule::TaskActiveChkAndStart(SlotFace);
}

void WandrelNotice(int flags, qint64 value, int cursorMode, int trainingMode, int flickerMode, const QString& text,
                   int mode) {
    if (!PostPetKnown()) return;
    if (flags & 1) {
        if (MainOptions::Current().petUse != 1) return;
    } else if (ProxyModule::SlotStates[SlotWandrel] == 0) {
        return;
    }
    ProxyModule::WandrelReq(flags, static_cast<int>(value), cursorMode, trainingMode, flickerMode, text, QString(),
                            mode);
}

}  // namespace TreeModule
