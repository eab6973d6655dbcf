/*
 * Works out the File menu's states and the Help menu's texts as plain values, without widgets.
 * FileMenuInputsNow collects the global state, and FileMenuOpen turns such a set of inputs into
 * the four flags, so the rules can also be run on inputs made by hand.
 */
#include "mailbox/menus/window_menus.h"

#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/wide_text.h"
#include "mailbox/search/mail_search.h"
#include "proxy/core/work_lock.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/tree_lists.h"

namespace WindowMenus {

const QString kNoHelpText = QStringLiteral(
    "ﾍﾙﾌﾟの目次を表示できません。 このﾌﾟﾛｼﾞｪｸﾄに関連付けられたﾍﾙﾌﾟが存在しません。");
const QString kHelpFile = QStringLiteral("kivomail.hlp");
const QString kVersionTool = QStringLiteral("KivoVersion");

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
    // A send table that is not there counts as having no rows, which keeps sending disabled.
    const Table* send = TableList(MailBoxes::kSend);
    in.sendRows = send ? send->rowCount() : 0;
    in.nodeKind = nodeKind;
    return in;
}

bool ToggleRefills(int fixedPosition) {
    return fixedPosition == FixedNodes::kReceived || fixedPosition == FixedNodes::kSent;
}

QString FullWidth(const QString& text) { return AllDEF::WideText(text); }

QString VersionText(const QString& product, int major, int minor, int revision) {
    // Widened after joining, so the product name, digits and dots all change: 1, 2, 3 ends in
    // "１．２．３".
    return FullWidth(product + QStringLiteral("のバージョン ") +
                     QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision));
}

}  // namespace WindowMenus
