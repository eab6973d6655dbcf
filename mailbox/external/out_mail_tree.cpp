/*
 * Turns one mail-client row into tree nodes. The row's type and folder give the source folders,
 * these give a local table of index files, and the nodes are then added from the top down, since
 * each child needs its parent's index. AddTreeNodeOfId answers with a key, so that index is looked
 * up after each parent is added. The tree is untouched until the row, the sources and the 外部メール
 * node have all been found.
 */
#include "mailbox/external/out_mail_tree.h"

#include "entities/users/pet_names.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/rows/import_folder_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "maillib/import/import_folders.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"
#include "store/tree/save_folders.h"

#include <QDir>
#include <QFileInfo>

namespace OutMailTree {

namespace {

const QString kPostPetReceiveCaption = QStringLiteral("受信フォルダ");
// Both a node's label and the text looked for in index file names below, so changing it also
// changes where PostPet's sent folders are hung.
const QString kPostPetSendCaption = QStringLiteral("送信フォルダ");

}  // namespace

QString PetRoomFolder(const QString& nickName) {
    const QString program =
        SettingsStore::GetSetting(QStringLiteral("Mopsel"), QStringLiteral("PexoForm"), QStringLiteral("ペット実行"));
    if (program.trimmed().isEmpty()) return {};
    // absolutePath drops the file name: "C:/Pet/run.exe" gives "C:/Pet/".
    const QString programFolder = QFileInfo(program).absolutePath() + QLatin1Char('/');
    const QString room =
        programFolder + QStringLiteral("ペットの部屋/") + MailModule::PetNameGet(nickName, 1) + QLatin1Char('/');
    const QStringList folders =
        QDir(room).entryList({QStringLiteral("*フォルダ")}, QDir::Dirs | QDir::NoDotAndDotDot);
    // A room that does not exist lists nothing as well, so it also falls back to the program's
    // folder.
    return folders.isEmpty() ? programFolder : room;
}

void MakeOutMailTree(FolderTree& tree, int mailerRow) {
    const Table* mailers = TableList(MailBoxes::kMailers);
    if (!mailers || mailerRow < 1 || mailerRow > mailers->rowCount()) return;
    const QString nickName = mailers->cell(mailerRow, MailerRow::kNickName);
    QString folder = mailers->cell(mailerRow, MailerRow::kFolder);
    // A blank or non-numeric type reads as 0 and so counts as Outlook Express.
    const int type = mailers->cell(mailerRow, MailerRow::kMailerType).trimmed().toInt();
    if (type != MailModule::kImportOutlookExpress && type != MailModule::kImportPostPet) return;
    if (type == MailModule::kImportPostPet && mailers->cell(mailerRow, MailerRow::kPexo).trimmed() == u"1") {
        const QString room = PetRoomFolder(nickName);
        // Without a PostPet program in the settings the folder from the table stays.
        if (!room.isEmpty()) folder = room;
    }

    const int sources = MailModule::ImportFolderSet(type, folder);
    if (sources == 0) return;
    Table folderList;
    MailModule::ImportFolderListSet(type, folderList, sources);

    const int outMail = tree.fixedIndex(FixedNodes::kOutMail);
    if (outMail == 0) return;
    const QStringList& sourceFolders = MailModule::ImportFolders();
    const int kind = type == MailModule::kImportPostPet ? NodeKinds::kPostPetBox : NodeKinds::kOutlookBox;

    // The node of each source folder: PostPet's two lie under its mailbox
    // node, Outlook Express's store lies straight under 外部メール.
    QList<int> sourceNodes;
    if (type == MailModule::kImportPostPet) {
        const QString boxKey = TreeModule::AddTreeNodeOfId(tree, outMail, folder, kind, nickName);
        const int box = tree.indexOfKey(boxKey);
        // The order of the sources matters: the first becomes the receive node and any later one
        // the send node.
        for (int i = 0; i < sources && i < sourceFolders.size(); ++i) {
            const QString key = TreeModule::AddTreeNodeOfId(tree, box, sourceFolders[i], kind,
                                                            i == 0 ? kPostPetReceiveCaption : kPostPetSendCaption);
            sourceNodes.append(tree.indexOfKey(key));
        }
    } else {
        for (int i = 0; i < sources && i < sourceFolders.size(); ++i)
            sourceNodes.append(tree.indexOfKey(TreeModule::AddTreeNodeOfId(tree, outMail, sourceFolders[i], kind, nickName)));
    }
    // The loop below takes the first source node as its default parent, so the list must not be
    // empty.
    if (sourceNodes.isEmpty()) return;

    for (int row = 1; row <= folderList.rowCount(); ++row) {
        const QString indexFile = folderList.cell(row, ImportFolderRow::kIndexFile);
        int parent = sourceNodes.first();
        // With two sources, an index file under "送信フォルダ" goes to the second node and any other to
        // the first. With one source, or for Outlook Express, everything hangs under the first.
        if (type == MailModule::kImportPostPet && sourceNodes.size() > 1 && indexFile.contains(kPostPetSendCaption))
            parent = sourceNodes[1];
        TreeModule::AddTreeNodeOfId(tree, parent, indexFile, kind, folderList.cell(row, ImportFolderRow::kFolder));
    }
}

}  // namespace OutMailTree
