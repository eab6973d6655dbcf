#include "mailbox/menus/window_menus.h"

#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "mailbox/search/mail_search.h"
#include "proxy/core/work_lock.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/tree_lists.h"

namespace WindowMenus {

const QString kNoHelpText = QStringLiteral(
    "ﾍﾙﾌﾟの目次を表示できません。 このﾌﾟﾛｼﾞｪｸﾄに関連付けられたﾍﾙﾌﾟが存在しません。");
const QString kHelpFile = QStringLiteral("kivomail.hlp");
const QString kVersionTool = QStringLiteral("KivoVersion.exe");

FileMenuStates FileMenuOpen(const FileMenuInputs& in) {
    FileMenuStates out;
    out.renew = in.treeListsChanged;
    out.receive = in.workFree;
    out.send = in.workFree && in.sendRows > 0;
    out.print = MailSearch::IsOwnMailList(in.nodeKind);
    return out;
}

FileMenuInputs FileMenuInputsNow(int nodeKind) {
    FileMenuInputs in;
    in.treeListsChanged = TreeModule::TreeListChanged[0] != 0 || TreeModule::TreeListChanged[1] != 0;
    in.workFree = ProxyModule::WorkLockChk(0) == -1;
    const Table* send = TableList(MailBoxes::kSend);
    in.sendRows = send ? send->rowCount() : 0;
    in.nodeKind = nodeKind;
    return in;
}

bool ToggleRefills(int fixedPosition) {
    return fixedPosition == FixedNodes::kReceived || fixedPosition == FixedNodes::kSent;
}

QString FullWidth(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u' ') {
            out += QChar(u'\u3000');
        } else if (c >= 0x21 && c <= 0x7e) {
            out += QChar(char16_t(c - 0x21 + 0xff01));
        } else if (c >= 0xff61 && c <= 0xff9f) {
            // A half-width kana with its sound mark folds into one letter.
            qsizetype end = i + 1;
            if (end < text.size() && (text.at(end) == u'\uff9e' || text.at(end) == u'\uff9f')) ++end;
            out += text.mid(i, end - i).normalized(QString::NormalizationForm_KC);
            i = end - 1;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

QString VersionText(const QString& product, int major, int minor, int revision) {
    return FullWidth(product + QStringLiteral("のバージョン ") +
                     QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision));
}

}  // namespace WindowMenus
