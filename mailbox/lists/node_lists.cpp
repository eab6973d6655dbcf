#include "mailbox/lists/node_lists.h"

#include "foundation/controls/list_control.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "maillib/import/import_folders.h"
#include "maillib/import/outlook/ms_mail.h"
#include "maillib/import/postpet/postpet_mail.h"
#include "mailbox/lists/fixed_node_keys.h"
#include "mailbox/lists/list_columns.h"
#include "mailbox/lists/node_list_links.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_lists.h"

#include <QCoreApplication>

namespace {

const QString kCloseHolder = QStringLiteral("CLOSEHOLDER");
const QString kOpenHolder = QStringLiteral("OPENHOLDER");

bool keyIs(const QString& key, const char16_t* fixed) { return key == QStringView(fixed); }

// Box of the fixed node of a box fill, -1 for none.
int boxOfFixedKey(const QString& key) {
    static constexpr const char16_t* kBoxKeys[] = {FixedKeys::kReceive, FixedKeys::kReceived, FixedKeys::kSend,
                                                   FixedKeys::kSent,    FixedKeys::kDeleted,  FixedKeys::kMemo};
    static constexpr int kBoxes[] = {0, 1, 2, 3, 5, 6};
    for (size_t i = 0; i < std::size(kBoxKeys); ++i)
        if (keyIs(key, kBoxKeys[i])) return kBoxes[i];
    return -1;
}

}  // namespace

NodeLists::NodeLists(Table& mainList, Table& subList, NodeListTree& tree, NodeListWindow& window,
                     SettingsListFillers& settingsLists, ListColumnChoice& columns)
    : main_(mainList), sub_(subList), tree_(tree), window_(window), settingsLists_(settingsLists), columns_(columns) {
    SetMailListColumnSource(this);
}

NodeLists::~NodeLists() { SetMailListColumnSource(nullptr); }

Table* NodeLists::shownMailList() { return &main_; }
QString NodeLists::visibilityText(int listKind) { return columns_.ListColumnShow(listKind); }
QString NodeLists::orderText(int listKind) { return columns_.ListColumnOrder(listKind); }

void NodeLists::NodeListSet(int fillFlag) {
    ShownMailBox = -1;
    FolderTree& tree = tree_.folderTree();
    const int selected = tree_.selectedNode();
    if (tree.nodeCount() == 0 || selected == 0 || NodeListBusy) return;
    NodeListBusy = true;
    OpenNodeIndex = selected;
    window_.setBusyPointer(true);
    window_.clearMailText();

    if (LastOpenIndex > tree.nodeCount()) LastOpenIndex = selected;
    if (LastOpenIndex != selected && tree.parent(selected) != 0 && LastOpenIndex >= 1 &&
        tree.parent(selected) != LastOpenIndex)
        tree_.setNodeImage(LastOpenIndex, kCloseHolder);
    if (LastOpenIndex >= 1) tree_.setNodeSelected(LastOpenIndex, false);
    tree_.setNodeSelected(selected, true);
    LastOpenIndex = selected;
    tree_.setNodeImage(selected, kOpenHolder);

    OpenNodeKey = tree.key(selected);
    OpenNodeKind = tree_.nodeKindOfKey(OpenNodeKey);
    OpenFixedIndex = tree_.fixedAncestorIndex(OpenNodeIndex);

    if (OpenFixedIndex >= 1 && OpenFixedIndex <= 28 && !tree_.fixedChildrenLoaded(OpenFixedIndex)) {
        tree_.loadFixedChildren(OpenFixedIndex);
        if (fillFlag == 0) {
            tree_.expandNode(OpenFixedIndex);
            window_.setBusyPointer(false);
            NodeListBusy = false;
            return;
        }
    }

    QCoreApplication::processEvents();
    const bool wasVisible = main_.isVisible();
    main_.setVisible(false);
    if (wasVisible) QCoreApplication::processEvents();

    const QString fixedKey = tree.key(OpenFixedIndex);
    const bool isRoot = keyIs(fixedKey, FixedKeys::kRoot);
    window_.setListMenuEnabled(!isRoot && !keyIs(fixedKey, FixedKeys::kMail) &&
                               !keyIs(fixedKey, FixedKeys::kSettings));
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
        dispatch(fixedKey, count, multi);
        showAlways = main_.columnCount() == 0;
        main_.setMultiSelect(false);
        LVBaseModule::SelectRow(main_, 1, -1);
        main_.setMultiSelect(multi);
        tree_.setNodeCount(OpenNodeIndex, main_, count);
    }

    window_.listMenuSet();
    window_.searchItemsRebuild();
    LVBaseModule::ColumnWidthFitAll(main_, wasVisible || showAlways ? -1 : 0);
    window_.chartRangeSet();
    window_.setBusyPointer(false);
    NodeListBusy = false;
}

void NodeLists::mailColumnsSet(int sortFlag) {
    AllDEF::SetTableColumns(TableKinds::kMailView, main_);
    ShownListKind = LVBaseModule::MailListColumnSet(TableKinds::kMailView, sortFlag);
}

void NodeLists::dispatch(const QString& fixedKey, int& count, bool& multi) {
    using namespace FixedKeys;
    FolderTree& tree = tree_.folderTree();
    const bool atFixed = OpenNodeIndex == OpenFixedIndex;
    multi = true;
    auto settingsColumns = [this](int kind) {
        ShownListKind = LVBaseModule::MailListColumnSet(kind, 0);
    };

    if (keyIs(fixedKey, kMail)) {
        window_.mailPaneReset(true, false);
        multi = false;
        mailColumnsSet(-1);
    } else if (const int box = boxOfFixedKey(fixedKey); box >= 0) {
        window_.mailPaneReset(true, false);
        ShownMailBox = box;
        BoxListSet(OpenNodeIndex, box);
    } else if (keyIs(fixedKey, kUntreated)) {
        window_.mailPaneReset(true, false);
        ShownMailBox = 6;
        UntreatedListSet(OpenNodeKey);
    } else if (keyIs(fixedKey, kReceivedRange) || keyIs(fixedKey, kSentRange)) {
        window_.mailPaneReset(true, false);
        const int side = keyIs(fixedKey, kReceivedRange) ? 0 : 2;
        ShownMailBox = side;
        RangeListSet(options.mailShowRange, side);
    } else if (keyIs(fixedKey, kByAcount) || keyIs(fixedKey, kByUser) || keyIs(fixedKey, kByMailer)) {
        window_.mailPaneReset(true, false);
        if (atFixed) {
            mailColumnsSet(-1);
        } else {
            const int ownerKind = keyIs(fixedKey, kByAcount) ? 16 : keyIs(fixedKey, kByUser) ? 12 : -1;
            OwnerListSet(ownerKind, static_cast<qint32>(LVBaseModule::CellNumber(tree_.nodeKeyId(OpenNodeKey))));
        }
        count = tree_.childCount(OpenNodeIndex);
    } else if (keyIs(fixedKey, kPacked)) {
        window_.mailPaneReset(true, false);
        ShownMailBox = 4;
        const QString id = tree_.nodeKeyId(OpenNodeKey);
        if (id.count(QLatin1Char('/')) >= 2)
            PackedMonthListSet(id);
        else
            BoxListSet(OpenNodeIndex, 4);
    } else if (keyIs(fixedKey, kOutMail)) {
        window_.mailPaneReset(true, false);
        externalListSet();
        count = tree_.childCount(OpenNodeIndex);
    } else if (keyIs(fixedKey, kMeiwaku)) {
        window_.mailPaneReset(true, false);
        settingsLists_.meiwakuListSet(main_);
        settingsColumns(TableKinds::kMeiwaku);
    } else if (keyIs(fixedKey, kSaveFolder)) {
        window_.mailPaneReset(true, false);
        AllDEF::SetTableColumns(TableKinds::kSavedMail, main_);
        TreeModule::SyncSaveFolder(tree, OpenNodeIndex, main_, -1);
        settingsColumns(TableKinds::kSavedMail);
    } else if (keyIs(fixedKey, kAcountSettings)) {
        window_.mailPaneReset(false, true);
        multi = false;
        settingsLists_.acountListSet(OpenNodeKey, main_, sub_);
        settingsColumns(TableKinds::kAcountView);
        if (tree_.childCount(OpenNodeIndex) == 0) count = sub_.rowCount();
    } else if (keyIs(fixedKey, kUserSettings)) {
        window_.mailPaneReset(false, false);
        settingsLists_.userListSet(OpenNodeIndex, main_);
        settingsColumns(TableKinds::kUserView);
    } else if (keyIs(fixedKey, kGroupSettings)) {
        window_.mailPaneReset(false, false);
        multi = false;
        settingsLists_.groupListSet(main_);
        settingsColumns(TableKinds::kUserView);
    } else if (keyIs(fixedKey, kMailerSettings)) {
        window_.mailPaneReset(false, false);
        multi = false;
        settingsLists_.mailerListSet(main_);
        settingsColumns(TableKinds::kMailerView);
    } else if (keyIs(fixedKey, kAddressBook)) {
        window_.mailPaneReset(false, false);
        settingsLists_.addressListSet(OpenNodeIndex, main_);
        settingsColumns(TableKinds::kAddress);
    } else {
        window_.mailPaneReset(false, false);
        multi = false;
        AllDEF::SetTableColumns(-1, main_);
    }
}

void NodeLists::externalListSet() {
    AllDEF::SetTableColumns(TableKinds::kImportMail, main_);
    ShownListKind = LVBaseModule::MailListColumnSet(TableKinds::kImportMail, -1);
    const int type = tree_.outMailerTypeOfKey(OpenNodeKey);
    const QString id = tree_.nodeKeyId(OpenNodeKey);
    const QString messageFile = MailModule::ImportMsgFileGet(
        type == 1 ? MailModule::kImportPostPet : MailModule::kImportOutlookExpress, id);
    if (type == 1)
        PostPetMail::PostPetFolderRead(id, messageFile, main_);
    else
        MSMail::ReadDbxFolder(id, main_);
    LVBaseModule::SortTable(-1, main_, 1, 1);
}

void NodeLists::ColumnOrderKeep() {
    if (ShownListKind == -1 || main_.columnCount() == 0) return;
    columns_.setOrder(ShownListKind, LVBaseModule::ColumnOrderText(main_));
    if (ShownListKind == TableKinds::kAcountView)
        columns_.setOrder(TableKinds::kUserView, LVBaseModule::ColumnOrderText(sub_));
}

void NodeLists::ListRowReflect(const Table& sourceTable, int sourceRow, const QString& folderKey, int mode) {
    if (sourceRow == 0) return;
    const bool belongs = folderKey == OpenNodeKey ||
                         (mode == 1 && !options.treeSpeedMode && tree_.isKeyInside(OpenNodeKey, folderKey));
    if (!belongs) return;
    int r = LVModule::SameRowFind(main_, sourceTable, sourceRow);
    if (r >= 1)
        LVModule::RowReplace(main_, r, sourceTable, sourceRow);
    else
        r = LVModule::CopyRow(main_, sourceTable, sourceRow, -1, -1);
    LVBaseModule::SelectRow(main_, r, -1);
}
