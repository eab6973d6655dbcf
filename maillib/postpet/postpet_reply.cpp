/*
 * Answers pet mails by itself: the stored mail is reworked line by line into a reply with sender
 * and receiver exchanged, a new message id and a fixed notice in place of its text. The reply is
 * then filed in the receive box as a file and a row copied from the answered one, and the answered
 * row is marked in its state. A step that fails undoes what the reply had stored so far and leaves
 * the answered row unmarked. The installed assigner, if any, is called once after the whole run.
 */
#include "maillib/postpet/postpet_reply.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/hook_registry.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/comma_number.h"
#include "foundation/text/mail_address.h"
#include "foundation/truth.h"
#include "maillib/headers/header_build.h"
#include "maillib/headers/header_fields.h"
#include "maillib/literal_text.h"
#include "maillib/msg_string.h"
#include "maillib/postpet/postpet_texts.h"
#include "maillib/rows/mail_folder_find.h"
#include "maillib/rows/row_icons.h"
#include "platform/cp932.h"

namespace {

namespace Col = MailRow;

constexpr int kMailIconKind = 1;

ReceiveUserAssigner g_userAssigner = nullptr;
[[maybe_unused]] const bool postpetReplyHooks =
    HookRegistry::Add("InstallReceiveUserAssigner", [] { return g_userAssigner != nullptr; });

QString text(const char16_t* literal) { return LiteralText(literal); }

// The lines of the mail as the reader of a text file sees them: CR LF, a
// lone LF or a lone CR ends a line.
QStringList mailLines(const QString& mail) {
    QStringList lines;
    qsizetype pos = 0;
    // CR LF, CR, b after an a gives the lines "a", "" and "b"; a line end that closes the mail
    // adds no empty line after it.
    while (pos < mail.size()) {
        qsizetype end = pos;
        while (end < mail.size() && mail[end] != u'\r' && mail[end] != u'\n') ++end;
        lines.append(mail.mid(pos, end - pos));
        if (end < mail.size() && mail[end] == u'\r' && end + 1 < mail.size() && mail[end + 1] == u'\n')
            pos = end + 2;
        else
            pos = end + 1;
    }
    return lines;
}

// A file of that name in any box: a new reply must not take the name of a
// stored mail.
bool nameTaken(const QString& id) {
    return LVBaseModule::FindMailFolder(id, 0, 0) != MailBoxes::kNoMailBox ||
           BaseModule::FileExists(MailBoxPath(MailBoxes::kSpam) + id);
}

QString freshMessageIdLine(QString& id, const QString& domain) {
    // Repeats until the id is free, since the id is also the name of the reply's file.
    for (;;) {
        id.clear();
        const QString line = MailBaseModule::MakeMessageId(id, domain, MailBoxPath(MailBoxes::kReceive));
        if (!nameTaken(id)) return line;
    }
}

// The value of a header line the reply made ("From: ..."), decoded.
QString lineValue(const QString& line, const QString& name) {
    return MailEasyOutModule::HeaderTextGet(line, name, kTrue, kFalse);
}

}  // namespace

void InstallReceiveUserAssigner(ReceiveUserAssigner assigner) { g_userAssigner = assigner; }

namespace MailModule {

int PostPetAutoReplySetting = 1;

int PetDiaryChk(const Table& table, int row, int value) {
    // A title that is no diary gives value back unchanged, so a call with 0 serves as a plain
    // test; otherwise one of two flags is added to the bits already in value.
    const QString title = table.cell(row, Col::kTitle);
    if (!title.contains(text(PostPetTexts::kDiary))) return value;
    return value | (title.contains(text(PostPetTexts::kAutoReply)) ? PostPetTexts::kAutoReplyDiaryFlag
                                                                     : PostPetTexts::kDiaryFlag);
}

// The state follows the mail: 0 header until the four fields are taken, 1 the rest of the header,
// 2 body before a boundary line, 3 the head of a part, 4 the head of a text/plain part, 5 that
// part's old text, 6 everything after it. A missing file gives kFalse before either output is
// touched.
int PostPetReplyBuild(const QString& mailPath, const QString& boundary, QString& replyText,
                      QStringList& replyFields) {
    QByteArray bytes;
    if (!BaseModule::FileExists(mailPath)) return kFalse;
    BaseModule::MyFileReadRange(mailPath, bytes, 0, 0);
    const QString crLf = QStringLiteral("\r\n");
    const QString messageIdName = text(PostPetTexts::kMessageId);
    const QString fromName = text(PostPetTexts::kFrom);
    const QString toName = text(PostPetTexts::kTo);
    const QString subjectName = text(PostPetTexts::kSubject);

    // In order: the new id, its header line, the From line, the To line and the title. The three
    // lines carry their CR LF.
    replyFields = QStringList(5);
    replyText.clear();
    bool taken[4] = {false, false, false, false};
    int state = 0;
    const auto put = [&](const QString& line) { replyText += line + crLf; };
    const auto headerEnd = [&] {
        put(text(PostPetTexts::kReplyMark));
        put(QString());
        state = 2;
    };
    for (const QString& line : mailLines(Cp932::decode(bytes))) {
        switch (state) {
        case 0: {
            QString kept = line;
            bool dropped = false;
            // The taken flags let each field match once; a later line with the same name is kept
            // as it stands.
            if (!taken[0] && line.contains(messageIdName)) {
                taken[0] = dropped = true;
                const QString value = MailBaseModule::AngleTextGet(line.mid(line.indexOf(messageIdName)));
                QString id;
                replyFields[1] = freshMessageIdLine(id, AllDEF::AddressDomainGet(value, kFalse)) + crLf;
                replyFields[0] = id;
            } else if (!taken[1] && line.contains(fromName)) {
                // The old sender becomes the receiver here, and the old receiver the sender in the
                // next branch.
                taken[1] = dropped = true;
                replyFields[3] = text(PostPetTexts::kToLineHead) +
                                 line.mid(line.indexOf(fromName) + fromName.size()).trimmed() + crLf;
            } else if (!taken[2] && line.contains(toName)) {
                taken[2] = dropped = true;
                replyFields[2] = text(PostPetTexts::kFromLineHead) +
                                 line.mid(line.indexOf(toName) + toName.size()).trimmed() + crLf;
            } else if (!taken[3] && line.contains(subjectName)) {
                taken[3] = true;
                replyFields[4] = text(PostPetTexts::kReplyTitle);
                // The subject is replaced where it stands, while the other three lines are dropped
                // here and put at the front later.
                kept = text(PostPetTexts::kSubjectLineHead) + MsgString::MimeWordEnc(replyFields[4]);
            }
            if (dropped) break;
            // A dropped line leaves the switch above, so when the fourth field is such a line this
            // is reached only with the next line. With Message-Id, Subject, From and To in that
            // order, the line after To brings the change to state 1, and it may be the blank one
            // that ends the header.
            if (taken[0] && taken[1] && taken[2] && taken[3]) {
                replyText = replyFields[1] + replyFields[2] + replyFields[3] + replyText;
                state = 1;
                // The header may end on this very line.
                if (kept.isEmpty()) {
                    headerEnd();
                    break;
                }
            }
            put(kept);
            break;
        }
        case 1:
            if (line.isEmpty())
                headerEnd();
            else
                put(line);
            break;
        case 2:
            put(line);
            // An empty boundary would be found in every line; with none the rest of the mail is
            // copied in this state. The header's own mention of the boundary has passed by in the
            // states before.
            if (!boundary.isEmpty() && line.contains(boundary)) state = 3;
            break;
        case 3:
            put(line);
            // A blank line ends the part's head with no text/plain seen, so the search goes on at
            // the next boundary.
            if (line.isEmpty())
                state = 2;
            else if (line.contains(text(PostPetTexts::kTextPlain), Qt::CaseInsensitive))
                state = 4;
            break;
        case 4:
            if (!line.isEmpty()) {
                put(line);
                break;
            }
            put(QString());
            // The notice goes in as ISO-2022-JP, whose bytes are all 7-bit.
            put(MsgString::JisTextChg(text(PostPetTexts::kNoticeLine1)));
            put(MsgString::JisTextChg(text(PostPetTexts::kNoticeLine2)));
            put(QString());
            state = 5;
            break;
        case 5:
            // Lines of the old text are left out up to the next boundary line, which is kept.
            if (!boundary.isEmpty() && line.contains(boundary)) {
                put(line);
                state = 6;
            }
            break;
        default:
            put(line);
            break;
        }
    }
    return kTrue;
}

void PostPetAutoReply(int box, Table& table, int row) {
    const int count = table.rowCount();
    if (count == 0 || row > count) return;
    Table* receive = TableList(MailBoxes::kReceive);
    // Rows count from 1; a row of 0 or less asks for all of them.
    const bool allRows = row <= 0;
    const int first = allRows ? 1 : row;
    // The count was taken before the loop, so copies added to the same table do not lengthen the
    // run.
    const int last = allRows ? count : row;
    for (int r = first; r <= last; ++r) {
        if (table.cell(r, Col::kPetKind).isEmpty() || PetDiaryChk(table, r, 0) != 0) continue;
        const QString oldState = table.cell(r, Col::kState);
        // A run over all rows passes those whose state has P as its second character; a row asked
        // for by its number is answered even so.
        if (allRows && oldState.size() >= 2 && oldState[1] == u'P') continue;
        if (!receive) continue;

        QString reply;
        QStringList fields;
        if (!PostPetReplyBuild(MailBoxPath(box) + table.cell(r, Col::kMessageId), table.cell(r, Col::kBoundary),
                               reply, fields))
            continue;
        // The reply's file first, then its row: a crash in between leaves a
        // file the rebuild finds, never a row without its mail.
        const QString id = fields[0];
        const QString path = MailBoxPath(MailBoxes::kReceive) + id;
        const QByteArray replyBytes = Cp932::encode(reply);
        // A mail that gave no message id has an empty id here, and without one there is no file
        // name to write to.
        if (id.isEmpty() || !BaseModule::MyFileWrite(path, replyBytes)) continue;

        const int copy = LVModule::CopyRow(*receive, table, r, kTrue, -1);
        if (copy == 0) {
            BaseModule::FileDeleteSilent(path);
            continue;
        }
        // The copy still holds the answered mail's cells, so those that differ in the reply are
        // set before the row is saved.
        receive->setCell(copy, Col::kMessageId, id);
        receive->setCell(copy, Col::kFrom, lineValue(fields[2], text(PostPetTexts::kFrom)));
        receive->setCell(copy, Col::kTo, lineValue(fields[3], text(PostPetTexts::kTo)));
        receive->setCell(copy, Col::kTitle, text(PostPetTexts::kReplyTitle));
        receive->setCell(copy, Col::kOriginalBox, text(PostPetTexts::kNoOriginalBox));
        receive->setCell(copy, Col::kSize, AllDEF::CommaNumFormat(replyBytes.size()));
        LVBaseModule::SetRowIcon(*receive, copy, kMailIconKind, -1);
        // When the row cannot be saved, both it and the file go, so that neither is left without
        // the other.
        if (!LVModule::AppendTableRow(*receive, copy, TableFileName(MailBoxes::kReceive))) {
            receive->removeRow(copy);
            BaseModule::FileDeleteSilent(path);
            continue;
        }
        // The first character of the old state is kept and what followed it is replaced by the
        // reply mark.
        const QString firstState = oldState.isEmpty() ? text(PostPetTexts::kUnreadState) : oldState.left(1);
        table.setCell(r, Col::kState, firstState + text(PostPetTexts::kReplyState));
        // The mark must reach the index file, or the next run would answer again.
        if (&table == TableList(box)) TableChangedFlags[box] = kTrue;
    }
    // Called even when no reply was made, but not after the early return for an empty table or a
    // row past its end.
    if (g_userAssigner) g_userAssigner();
}

}  // namespace MailModule
