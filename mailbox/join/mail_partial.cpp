#include "mailbox/join/mail_partial.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/base_files.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/md5.h"
#include "foundation/truth.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/headers/header_fields.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/rows/mail_folder_find.h"
#include "platform/cp932.h"
#include "proxy/core/main_state.h"
#include "store/import/mail_file_import.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <optional>

namespace MailJoin {

namespace {

constexpr int kIconQuestion = 2;
constexpr int kIconCaution = 3;
constexpr int kAnswerYes = 6;

const QByteArray kJoinCrLf = QByteArrayLiteral("\r\n");

// The fields of the outer header that the enclosed header replaces, in the
// order they are tried; each once per join.
const std::array<QByteArray, 5> kJoinedFieldNames = {
    QByteArrayLiteral("Message-Id:"), QByteArrayLiteral("Subject:"), QByteArrayLiteral("MIME-Version:"),
    QByteArrayLiteral("Content-type:"), QByteArrayLiteral("Content-Transfer-Encoding:")};

QString missingPartText(int n) {
    return QStringLiteral("分割メールの[%1]がありません\r\n分割メールを同じホルダーに集めてください ").arg(n);
}
QString unreadablePartText(int n) {
    return QStringLiteral("分割メールの[%1]を読み込めません\r\n分割メールは結合されませんでした ").arg(n);
}
const QString kNoFileText =
    QStringLiteral("分割メールの実体が存在しません\r\nメニューのなんかへんを実施してから再度トライしてください ");
const QString kNotWrittenText = QStringLiteral("分割メールの結合ファイルを作成できません ");
const QString kJoinedAsk = QStringLiteral("分割メールの結合に成功しました。\r\nオリジナルのメールを削除しますか？");

// The row of part n of the set: split id and number compared exactly,
// without regard to case (an id may hold "*", "?" or "[").
int partRow(const Table& list, const QString& id, int n) {
    return LVBaseModule::FindRowMulti(list, 0, {MailRow::kPartId, id, MailRow::kPartNumber, u' ' + QString::number(n)});
}

bool startsWithName(const QByteArray& line, const QByteArray& name) {
    return line.size() >= name.size() && qstrnicmp(line.constData(), name.constData(), name.size()) == 0;
}

// The outer header of part 1 with the enclosed header's values in place of
// the five fields, then the blank line.
QByteArray joinedHeader(const PartBlocks& first) {
    const QString enclosed = Cp932::decode(first.blocks[1]);
    std::array<bool, kJoinedFieldNames.size()> unused;
    unused.fill(true);
    QByteArray out;
    bool dropping = false;  // the continuation lines of a replaced field
    for (const QByteArray& line : first.blocks[0].split('\n')) {
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        if (text.isEmpty()) continue;
        if (static_cast<unsigned char>(text[0]) <= 32) {
            if (!dropping) out += text + kJoinCrLf;
            continue;
        }
        dropping = false;
        for (std::size_t i = 0; i < kJoinedFieldNames.size(); ++i) {
            if (!unused[i] || !startsWithName(text, kJoinedFieldNames[i])) continue;
            unused[i] = false;
            const QString value =
                MailEasyOutModule::HeaderValueGet(enclosed, QString::fromLatin1(kJoinedFieldNames[i]), kTrue);
            if (!value.isEmpty()) {
                out += kJoinedFieldNames[i] + ' ' + Cp932::encode(value) + kJoinCrLf;
                dropping = true;
            }
            break;
        }
        if (!dropping) out += text + kJoinCrLf;
    }
    return out + kJoinCrLf;
}

// The body without its trailing blanks and control bytes (its first byte
// always kept), then one CR LF.
QByteArray partBody(const QByteArray& body) {
    qsizetype end = body.size();
    while (end > 1 && static_cast<unsigned char>(body[end - 1]) <= 32) --end;
    return body.left(end) + kJoinCrLf;
}

struct JoinResult {
    QString path;     // the joined file, "" when the join failed
    int importBox = MailBoxes::kReceive;
    int total = 0;
    int lastBox = MailBoxes::kReceive;
    QString lastMsid;
    // The account the parts came in for: the first part's, else the first
    // a later part names.
    QString account;
};

// The number of parts of the set: the total any of its parts names (only
// the last one must name it); 0 when none does.
int partTotal(const Table& list, const QString& id) {
    int total = 0;
    for (int row = 1; row <= list.rowCount(); ++row)
        if (list.cell(row, MailRow::kPartId).compare(id, Qt::CaseInsensitive) == 0)
            total = std::max(total, int(QOR_Module::LeadingNumber(list.cell(row, MailRow::kPartTotal))));
    return total;
}

// Writes the joined mail; on any failure tells the user and leaves no file.
// Every part 1..total must be there with its body.
JoinResult writeJoined(Table& list, const QString& id) {
    JoinResult result;
    QFile out;
    QString message;
    result.total = partTotal(list, id);
    for (int n = 1;; ++n) {
        const int row = partRow(list, id, n);
        if (row == 0) {
            message = missingPartText(n);
            break;
        }
        const QString msid = list.cell(row, MailRow::kMessageId);
        const int box = LVBaseModule::FindMailFolder(msid, 0, 0);
        if (box > MailBoxes::kLastMail) {
            message = kNoFileText;
            break;
        }
        if (box == MailBoxes::kSend || box == MailBoxes::kSent) result.importBox = MailBoxes::kSend;
        if (result.account.isEmpty()) result.account = list.cell(row, MailRow::kMasterAcountId).trimmed();
        PartBlocks part;
        if (PartFileRead(msid, box, n == 1 ? 2 : 1, part) != kTrue) {
            message = unreadablePartText(n);
            break;
        }
        result.lastBox = box;
        result.lastMsid = msid;
        QByteArray bytes;
        if (n == 1) {
            out.setFileName(WorkFolder() + MD5::MD5TextGet(Cp932::decode(part.blocks[1])));
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                message = kNotWrittenText;
                break;
            }
            bytes = joinedHeader(part);
        }
        bytes += partBody(part.body);
        if (out.write(bytes) != bytes.size()) {
            message = kNotWrittenText;
            break;
        }
        // Without a total the last part is missing: the loop asks for the next.
        if (result.total > 0 && n >= result.total) {
            if (out.flush())
                result.path = out.fileName();
            else
                message = kNotWrittenText;
            break;
        }
    }
    out.close();
    if (result.path.isEmpty() && !out.fileName().isEmpty()) out.remove();
    if (!message.isEmpty()) MainProgramCall::MsgOk(message, kIconCaution);
    return result;
}

}  // namespace

int PartFileRead(const QString& msid, int box, int blockCount, PartBlocks& part) {
    part.blocks[0].clear();
    part.blocks[1].clear();
    QString path = MailBoxPath(box) + msid;
    // A packed part is unpacked into a folder of its own, gone once read.
    std::optional<QTemporaryDir> scratch;
    if (box == MailBoxes::kPacked) {
        MailEasyOutModule::UnlhaCursorSet(0);
        scratch.emplace(WorkFolder() + QStringLiteral("join-XXXXXX"));
        const QString folder = scratch->path() + u'/';
        path = scratch->isValid() && MailEasyOutModule::LzhExtract(0, path + QStringLiteral(".lzh"), folder, 0,
                                                                  QStringLiteral(".lzh")) == kTrue
                   ? folder + msid
                   : QString();
    }
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return kFalse;
    const QByteArray bytes = file.readAll();
    qsizetype pos = 0;
    int block = 0;
    int blankLines = 0;
    while (pos < bytes.size()) {
        const qsizetype end = bytes.indexOf(kJoinCrLf, pos);
        const qsizetype lineEnd = end < 0 ? bytes.size() : end;
        const QByteArrayView line = QByteArrayView(bytes).sliced(pos, lineEnd - pos);
        pos = end < 0 ? bytes.size() : end + 2;
        if (!line.isEmpty()) {
            part.blocks[block] += line.toByteArray() + kJoinCrLf;
            continue;
        }
        if (++blankLines == blockCount) break;
        block = std::min(block + 1, 1);
    }
    if (pos >= bytes.size()) return kFalse;
    part.body = bytes.mid(pos);
    return kTrue;
}

void MailPartial(Table& list, int row, const JoinLinks& links) {
    if (list.rowCount() == 0) return;
    if (row == 0)
        for (int r = 1; r <= list.rowCount() && row == 0; ++r)
            if (list.isSelected(r)) row = r;
    if (row < 1) return;
    const QString id = list.cell(row, MailRow::kPartId);
    if (id.isEmpty()) return;

    const JoinResult joined = writeJoined(list, id);
    if (joined.path.isEmpty()) return;

    // The import first: the parts go only once the joined mail is stored.
    if (MailImport::JoinedMailImport(joined.importBox, joined.path, joined.account) == 0) return;
    if (MainProgramCall::MsgYesNo(kJoinedAsk, 1, kIconQuestion) == kAnswerYes && links.mailDelete) {
        const bool multi = list.multiSelect();
        for (int r = 1; r <= list.rowCount(); ++r) list.setSelected(r, false);
        list.setMultiSelect(true);
        for (int n = 1; n <= joined.total; ++n)
            if (const int part = partRow(list, id, n)) list.setSelected(part, true);
        links.mailDelete(list, joined.lastBox);
        list.setMultiSelect(multi);
    }
    if (joined.importBox == MainState::PopUpShownBox) {
        const QString msid = joined.total == 1 ? QFileInfo(joined.path).fileName() : joined.lastMsid;
        Companions::AllComSend(SlotPopUp, {QStringLiteral("ReFlesh"), msid, u' ' + QString::number(joined.importBox)});
    }
}

}  // namespace MailJoin
