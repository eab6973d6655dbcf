// A station for the folder tests: a program folder of its own, the shared
// mail, user and address tables registered, the mailbox tree with its fixed
// nodes, the message boxes written down, and the folder rows loaded from
// (missing) files.
#pragma once

#include "foundation/files/file_notice_hook.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/ui/msg_out_module.h"
#include "maillib/companions/main_program_hooks.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_lists.h"
#include "tests/support/temp_program_folder.h"

#include <QStringList>

#include <array>
#include <memory>

namespace kivotest {

class FolderStation {
public:
    FolderStation() {
        MailFolderSet(folder.path());
        for (int box = 0; box <= MailBoxes::kAddressBook; ++box) {
            if (box == MailBoxes::kAcounts || box == MailBoxes::kMailers) continue;
            tables_[box] = std::make_unique<Table>();
            const TableKind kind = box == MailBoxes::kUsers         ? TableKinds::kUser
                                   : box == MailBoxes::kAddressBook ? TableKinds::kAddress
                                                                    : TableKinds::kMail;
            AllDEF::SetTableColumns(kind, *tables_[box]);
            RegisterTable(box, tables_[box].get());
            TableChangedFlags[box] = 0;
        }
        MainProgramHooks hooks;
        hooks.beep = [this] { messages << QStringLiteral("beep"); };
        hooks.msgOk = [this](const QString& text, int) { messages << text; };
        hooks.msgYesNo = [this](const QString& text, int, int) {
            messages << text;
            return answer;
        };
        InstallMainProgramHooks(hooks);
        // The file helpers' refusals land in the same list instead of a modal box.
        current() = this;
        InstallFileNoticeShower([](const QString& text) { current()->messages << text; });
        TreeModule::LoadTreeLists();
        TreeModule::FixedTreeMake(tree, QStringLiteral("Kivo Mail"), QStringLiteral("[範囲]"));
    }
    ~FolderStation() {
        MsgOutModule::InstallFileNotices();
        InstallFileFailureTeller(nullptr);
        current() = nullptr;
        InstallMainProgramHooks({});
        for (int box = 0; box <= MailBoxes::kAddressBook; ++box) RegisterTable(box, nullptr);
    }
    FolderStation(const FolderStation&) = delete;
    FolderStation& operator=(const FolderStation&) = delete;

    Table& table(int box) { return *tables_[static_cast<std::size_t>(box)]; }
    int fixed(int position) const { return tree.fixedIndex(position); }
    QString fixedKey(int position) const { return FixedNodes::Key(position); }

    TempProgramFolder folder;
    FolderTree tree;
    QStringList messages;
    int answer = 6;  // what yes/no questions get

private:
    static FolderStation*& current() {
        static FolderStation* station = nullptr;
        return station;
    }
    std::array<std::unique_ptr<Table>, MailBoxes::kAddressBook + 1> tables_;
};

}  // namespace kivotest
