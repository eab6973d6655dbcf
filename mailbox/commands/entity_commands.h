// The account and mail-client commands of the mailbox window's lists: they
// open the account and mail-client dialogs and bring the shown list, the
// folder tree and the node counts up to date afterwards. It is also what
// the account dialog's link (AcountTreeLink) reaches in the window, so an
// account saved from anywhere shows in the tree and the open list.
#pragma once

#include "entities/accounts/acount_tree_link.h"
#include "entities/mailers/mailer_form.h"
#include "entities/mailers/pexo_mailer_import.h"

#include <QString>

#include <functional>

class MailboxFolderTree;
class NodeLists;
class Table;

namespace EntityCommandIndex {
// The account list's menu; the first four are the dialog's modes.
constexpr int kAcountNew = 0;
constexpr int kAcountChange = 1;
constexpr int kAcountChild = 2;
constexpr int kAcountDelete = 3;
constexpr int kAcountNewMail = 5;
constexpr int kAcountColumns = 7;
// The mail-client list's menu.
constexpr int kMailerStart = 0;
constexpr int kMailerAuto = 2;
constexpr int kMailerManual = 3;
constexpr int kMailerChange = 4;
constexpr int kMailerDelete = 5;
constexpr int kMailerColumns = 7;
// The column chooser's kinds of the two lists.
constexpr int kAcountListKind = 9;
constexpr int kMailerListKind = 11;
}  // namespace EntityCommandIndex

struct EntityCommandLinks {
    // The account dialog for aid in mode; the saved row, 0 for none.
    std::function<int(int mode, const QString& aid)> acountFormOpen;
    MailerOpenLinks mailerForm;
    std::function<void(int listKind)> openColumns;
    // A new mail from the account of a row of the shown list.
    std::function<void(const Table& list, int row)> newMail;
    // Manual registration's open-file dialog: start folder and file name;
    // "" when cancelled.
    std::function<QString(const QString& folder, const QString& fileName)> chooseProgram;
    std::function<void()> beep;
    // The pet switcher's program path, pet-list dialog and removal question.
    PexoImport::Links pexo;
    // The window that asks (for the window finders); 0 for none.
    std::function<quint64()> windowHandle;
};

class EntityCommands final : public AcountTreeLink {
public:
    // Where manual registration starts looking for a program.
    static inline const QString kProgramFolder = QStringLiteral("/usr/bin/");

    // list is the window's shown list.
    EntityCommands(NodeLists& lists, MailboxFolderTree& folders, Table& list, EntityCommandLinks links);
    ~EntityCommands() override;
    EntityCommands(const EntityCommands&) = delete;
    EntityCommands& operator=(const EntityCommands&) = delete;

    void AcountListCmd(int command);
    void MailerListCmd(int command);
    // interactive from the File menu's import, false when the pet switcher
    // reported a changed pet list.
    bool PexoMailerImport(bool interactive);

    // AcountTreeLink
    void AcountNodeRemove(const QString& acountId) override;
    void AcountRowReflect(int row, const QStringList& cells) override;

private:
    bool openAt(int fixedPosition) const;
    int selectedRow() const;
    int mailerFormOpen(int mode, const MailerRecord& info);
    void acountSettingsNodesSet();

    NodeLists& lists_;
    MailboxFolderTree& folders_;
    Table& list_;
    EntityCommandLinks links_;
};
