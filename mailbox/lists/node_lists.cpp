/*
 * Opens the selected tree node: it records the node in the Open... members, finds its fixed
 * ancestor and lets that ancestor decide the panes, the columns and the fill of the main list.
 * NodeListSet drives this, hiding the list, saving the old column order, calling dispatch and then
 * showing the result. NodeListBusy covers the whole run because events are handled in between.
 * ShownListKind links a fill to the stored column choice, which is read when columns are set and
 * updated before the next list replaces them.
 */
#include "mailbox/lists/node_lists.h"

#include "foundation/controls/list_control.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_store.h"
#include "maillib/import/import_folders.h"
#include "maillib/import/outlook/ms_mail.h"
#include "maillib/import/postpet/postpet_mail.h"
#include "mailbox/frame/tree_form_settings.h"
#include "mailbox/lists/node_list_links.h"
#include "mailbox/tree/mailbox_folder_tree.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"
#include "store/tree/save_folders.h"
#include "store/tree/tree_nodes.h"
#include "foundation/text/station_clock.h"
#include "store/tree/tree_lists.h"

#include <QCoreApplication>

namespace {

const QString kCloseHolder = QStringLiteral("CLOSEHOLDER");
const QString kOpenHolder = QStringLiteral("OPENHOLDER");

// Box of the fixed node of a box fill, -1 for none.
int boxOfFixedPosition(int position) {
    switch (position) {
    case FixedNodes::kReceive: return 0;
    case FixedNodes::kReceived: return 1;
    case FixedNodes::kSend: return 2;
    case FixedNodes::kSent: return 3;
    case FixedNodes::kDeleted: return 5;
    case FixedNodes::kMemo: return 6;
    default: return -1;
    }
}

}  // namespace

NodeLists::NodeLists(Table& mainList, Table& subList, MailboxFolderTree& folders, TreeFormSettings& settings,
                     NodeListWindow& window, SettingsListFillers& settingsLists)
    : main_(mainList),
      sub_(subList),
      folders_(folders),
      window_(window),
      settings_(settings),
      settingsLists_(settingsLists) {
    // Only a plain pointer is registered, so the destructor has to take it back before the object
    // is gone.
    SetMailListColumnSource(this);
}

NodeLists::~NodeLists() { SetMailListColumnSource(nullptr); }

Table* NodeLists::shownMailList() { return &main_; }
// A kind without a stored choice gives an empty text.
QString NodeLists::visibilityText(int listKind) {
    const ListColumnChoice* choice = settings_.columnsOf(listKind);
    return choice ? choice->visibility : QString();
}

QString NodeLists::orderText(int listKind) {
    const ListColumnChoice* choice = settings_.columnsOf(listKind);
    return choice ? choice->order : QString();
}

void NodeLists::setVisibilityText(int listKind, const QString& text) {
    if (ListColumnChoice* choice = settings_.columnsOf(listKind)) choice->visibility = text;
}

// Does nothing more when the tree is empty, nothing is selected or another fill is running. The
// Open... members must be set before dispatch, since the fillers read them rather than take the
// node as an argument.
void NodeLists::NodeListSet(int fillFlag, FillStart start) {
    ShownMailBox = -1;
    FolderTree& tree = folders_.tree();
    const int selected = tree.selected();
    if (tree.nodeCount() == 0 || selected == 0 || NodeListBusy) return;
    // Set before the first turn of events, so that a node opened from a handler is refused. Each
    // later way out has to clear it, or no node could be opened again.
    NodeListBusy = true;
    OpenNodeIndex = selected;
    window_.setBusyPointer(true);
    window_.clearMailText();

    // The tree may have shrunk since the last opening; an index past its end is replaced by the
    // selected node, which also skips the image change below.
    if (LastOpenIndex > tree.nodeCount()) LastOpenIndex = selected;
    // The former node gets its closed image unless it is the parent of the new one: going from a
    // folder into its child leaves the folder open. Nothing is closed when the new node has no
    // parent.
    if (LastOpenIndex != selected && tree.parent(selected) != 0 && LastOpenIndex >= 1 &&
        tree.parent(selected) != LastOpenIndex)
        tree.setImage(LastOpenIndex, kCloseHolder);
    tree.select(selected);
    LastOpenIndex = selected;
    tree.setImage(selected, kOpenHolder);

    OpenNodeKey = tree.key(selected);
    OpenNodeKind = TreeModule::NodeKindOfKey(OpenNodeKey);
    OpenFixedIndex = TreeModule::FixedAncestorIndex(tree, OpenNodeIndex);

    // Branches are built on first opening. With fillFlag 0 the call ends after building and
    // expanding one; if the children were already loaded, it goes on and fills the list.
    if (OpenFixedIndex >= 1 && OpenFixedIndex <= FixedNodes::kCount && !folders_.childrenLoaded(OpenFixedIndex)) {
        folders_.branchMake(OpenFixedIndex, StationClock::Now().date());
        if (fillFlag == 0) {
            tree.setExpanded(OpenFixedIndex, true);
            window_.setBusyPointer(false);
            NodeListBusy = false;
            return;
        }
    }

    QCoreApplication::processEvents();
    // Remembered before hiding, because the end of the fill brings back a list that was visible
    // and leaves a hidden one hidden.
    const bool wasVisible = main_.isVisible();
    main_.setVisible(false);
    if (wasVisible) QCoreApplication::processEvents();

    const int fixedPosition = FixedNodes::PositionOfKey(tree.key(OpenFixedIndex));
    const bool isRoot = fixedPosition == FixedNodes::kRoot;
    window_.setListMenuEnabled(!isRoot && fixedPosition != FixedNodes::kMail &&
                               fixedPosition != FixedNodes::kSettings);
    // Must come before the columns are replaced: it reads the order from the list still in place
    // and files it under the old ShownListKind.
    ColumnOrderKeep();

    int count = 0;
    bool multi = false;
    bool showAlways = false;
    if (isRoot) {
        window_.mailPaneReset(false, false);
        AllDEF::SetTableColumns(-1, main_);
        window_.setCaption(tree.tag(selected));
        showAlways = true;
    } else {
        dispatch(fixedPosition, count, multi);
        // A list left without columns is shown even if it was hidden before.
        showAlways = main_.columnCount() == 0;
        // This switches multiple selection off, so the node's own setting has to follow it.
        rowOneHighlight();
        main_.setMultiSelect(multi);
        TreeModule::SetNodeCount(tree, OpenNodeIndex, &main_, count, -1);
    }

    window_.listMenuSet();
    window_.searchItemsRebuild();
    // A walk by the tree's keys leaves them in the tree: what the fill asked
    // on the way (the account list's own ask) is taken back, and the list
    // shows without asking.
    const bool keyWalk = start == FillStart::TreeKeys;
    if (keyWalk) main_.takeFocusRequest();
    // The list stays hidden if it was hidden before, unless showAlways is set; otherwise the
    // starter of the fill decides whether it is shown with the focus.
    int visible = LVBaseModule::kHidden;
    if (wasVisible || showAlways) visible = keyWalk ? LVBaseModule::kShown : LVBaseModule::kShownWithFocus;
    LVBaseModule::ColumnWidthFitAll(main_, visible);
    window_.chartRangeSet();
    window_.setBusyPointer(false);
    NodeListBusy = false;
}

// A new list highlights its row 1 alone, current and brought into sight,
// whatever was picked in the list it replaces; the panes stay empty until a
// row is picked. An empty list highlights none.
void NodeLists::rowOneHighlight() {
    main_.setMultiSelect(false);
    ListControl list(main_);
    list.clearSelection();
    list.setCurrentRow(1);
}

// The mail columns are laid down first, then the stored choice is applied to them; the returned
// kind becomes ShownListKind, under which ColumnOrderKeep later stores the order.
void NodeLists::mailColumnsSet(int sortFlag) {
    AllDEF::SetTableColumns(TableKinds::kMailView, main_);
    ShownListKind = LVBaseModule::MailListColumnSet(TableKinds::kMailView, sortFlag);
}

void NodeLists::SubColumnsSet(int sortFlag) {
    QString visibility = visibilityText(TableKinds::kUserView);
    LVBaseModule::ColumnViewSet(visibility, orderText(TableKinds::kUserView), sub_, sortFlag);
}

// Sets the panes, ShownMailBox and the fill for one fixed ancestor. multi starts as true and is
// switched off where only one row may be picked; count keeps the caller's 0 unless a branch has a
// number of its own for SetNodeCount.
void NodeLists::dispatch(int fixedPosition, int& count, bool& multi) {
    using namespace FixedNodes;
    FolderTree& tree = folders_.tree();
    const bool atFixed = OpenNodeIndex == OpenFixedIndex;
    multi = true;
    // Used after a settings fill, so that the stored column choice is applied to the columns the
    // filler has made.
    auto settingsColumns = [this](int kind) { ShownListKind = LVBaseModule::MailListColumnSet(kind, 0); };

    if (const int box = boxOfFixedPosition(fixedPosition); box >= 0) {
        window_.mailPaneReset(true, false);
        ShownMailBox = box;
        BoxListSet(OpenNodeIndex, box);
        return;
    }
    switch (fixedPosition) {
    case kMail:
        window_.mailPaneReset(true, false);
        multi = false;
        mailColumnsSet(-1);
        break;
    case kUntreated:
        window_.mailPaneReset(true, false);
        // The rows come from boxes 0 to 5, not 6; each copy carries its own box in kOriginalBox.
        ShownMailBox = 6;
        UntreatedListSet(OpenNodeKey);
        break;
    case kReceivedRange:
    case kSentRange: {
        window_.mailPaneReset(true, false);
        const int side = fixedPosition == kReceivedRange ? 0 : 2;
        ShownMailBox = side;
        RangeListSet({folders_.rangeStart, folders_.rangeLength}, side);
        break;
    }
    case kByAccount:
    case kByUser:
    case kByMailer:
        window_.mailPaneReset(true, false);
        // The fixed node itself gets only the mail columns; a node below it names the owner in its
        // key.
        if (atFixed) {
            mailColumnsSet(-1);
        } else {
            const int ownerKind = fixedPosition == kByAccount ? 16 : fixedPosition == kByUser ? 12 : -1;
            OwnerListSet(ownerKind,
                         static_cast<qint32>(LVBaseModule::CellNumber(TreeModule::NodeKeyId(OpenNodeKey))));
        }
        count = tree.children(OpenNodeIndex);
        break;
    case kPacked: {
        window_.mailPaneReset(true, false);
        ShownMailBox = 4;
        const QString id = TreeModule::NodeKeyId(OpenNodeKey);
        // An id with two slashes, as in yyyy/MM/dd, is a month's period; other ids list the packed
        // box through BoxListSet.
        if (id.count(QLatin1Char('/')) >= 2)
            PackedMonthListSet(id);
        else
            BoxListSet(OpenNodeIndex, 4);
        break;
    }
    case kOutMail:
        window_.mailPaneReset(true, false);
        externalListSet();
        count = tree.children(OpenNodeIndex);
        break;
    case kJunk:
        window_.mailPaneReset(true, false);
        settingsLists_.meiwakuListSet(main_);
        settingsColumns(TableKinds::kMeiwaku);
        break;
    case kSaveHolder:
        window_.mailPaneReset(true, false);
        AllDEF::SetTableColumns(TableKinds::kSavedMail, main_);
        TreeModule::SyncSaveFolder(tree, OpenNodeIndex, main_, -1);
        settingsColumns(TableKinds::kSavedMail);
        break;
    case kAccountSettings:
        window_.mailPaneReset(false, true);
        multi = false;
        settingsLists_.acountListSet(OpenNodeKey, main_, sub_);
        settingsColumns(TableKinds::kAcountView);
        SubColumnsSet(0);
        // An account node without children reports the number of its users in the sub list
        // instead.
        if (tree.children(OpenNodeIndex) == 0) count = sub_.rowCount();
        break;
    case kUserSettings:
        window_.mailPaneReset(false, false);
        settingsLists_.userListSet(OpenNodeIndex, main_);
        settingsColumns(TableKinds::kUserView);
        break;
    case kGroupSettings:
        window_.mailPaneReset(false, false);
        multi = false;
        settingsLists_.groupListSet(main_);
        settingsColumns(TableKinds::kUserView);
        break;
    case kMailerSettings:
        window_.mailPaneReset(false, false);
        multi = false;
        settingsLists_.mailerListSet(main_);
        settingsColumns(TableKinds::kMailerView);
        break;
    case kAddressSettings:
        window_.mailPaneReset(false, false);
        settingsLists_.addressListSet(OpenNodeIndex, main_);
        settingsColumns(TableKinds::kAddress);
        break;
    default:  // 設定, or a node of no known fixed ancestor
        window_.mailPaneReset(false, false);
        multi = false;
        AllDEF::SetTableColumns(-1, main_);
        break;
    }
}

// Reads the folder named by the key's id straight into the main list, without pending_ or a date
// sort. Type 1 has its own reader, which needs the message file; the other types are read as dbx
// folders. The finished list is sorted on column 1.
void NodeLists::externalListSet() {
    AllDEF::SetTableColumns(TableKinds::kImportMail, main_);
    ShownListKind = LVBaseModule::MailListColumnSet(TableKinds::kImportMail, -1);
    const int type = TreeModule::OutMailerTypeOfKey(OpenNodeKey);
    const QString id = TreeModule::NodeKeyId(OpenNodeKey);
    const QString messageFile = MailModule::ImportMsgFileGet(
        type == 1 ? MailModule::kImportPostPet : MailModule::kImportOutlookExpress, id);
    if (type == 1)
        PostPetMail::PostPetFolderRead(id, messageFile, main_);
    else
        MSMail::ReadDbxFolder(id, main_);
    LVBaseModule::SortTable(-1, main_, 1, 1);
}

// Skips a list without columns, so that an empty order cannot replace a stored one. The account
// list shows a second list in user columns, whose order is kept under the user kind.
void NodeLists::ColumnOrderKeep() {
    if (ShownListKind == -1 || main_.columnCount() == 0) return;
    if (ListColumnChoice* choice = settings_.columnsOf(ShownListKind))
        choice->order = LVBaseModule::ColumnOrderText(main_);
    if (ShownListKind == TableKinds::kAcountView)
        if (ListColumnChoice* users = settings_.columnsOf(TableKinds::kUserView))
            users->order = LVBaseModule::ColumnOrderText(sub_);
}

// The row is shown when its folder is the open node or, with mode 1 outside speed mode, lies
// inside it. A row already listed is replaced, so saving twice does not double it; otherwise a
// copy is added. Either way it becomes the current row. Source row 0 means nothing to show.
void NodeLists::ListRowReflect(const Table& sourceTable, int sourceRow, const QString& folderKey, int mode) {
    if (sourceRow == 0) return;
    const bool belongs = folderKey == OpenNodeKey ||
                         (mode == 1 && !TreeModule::TreeSpeedMode &&
                          TreeModule::IsKeyInside(folders_.tree(), OpenNodeKey, folderKey) != 0);
    if (!belongs) return;
    int r = LVModule::SameRowFind(main_, sourceTable, sourceRow);
    if (r >= 1)
        LVModule::RowReplace(main_, r, sourceTable, sourceRow);
    else
        r = LVModule::CopyRow(main_, sourceTable, sourceRow, -1, -1);
    ListControl(main_).setCurrentRow(r);
}
