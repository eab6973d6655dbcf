// The mailboxes of the family's own PostPet and Outlook Express clients under
// 外部メール: their subtrees, and the copy of their mails into our boxes.
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/settings/settings_store.h"
#include "mailbox/external/out_mail_commands.h"
#include "mailbox/external/out_mail_extract.h"
#include "mailbox/external/out_mail_tree.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/import/postpet/postpet_mail.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"
#include "store/tree/tree_lists.h"
#include "store/tree/tree_nodes.h"
#include "tests/maillib/import/outside_fixtures.h"
#include "tests/mailbox/registered_mail_boxes.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace {

// A program folder with the mail boxes, one account, the mail-client table,
// the fixed tree and the messages shown, plus the other clients' files copied
// from the fixtures into folders of their own.
class OutMailStation {
public:
    // The message hook captures this, and the table registry is given the addresses of two
    // members, so the object has to stay where it was built until the destructor takes both back.
    // Each table gets its columns before it is registered and filled. Messages the code under test
    // would show are collected in a list, which lets a test check their text and number.
    OutMailStation() {
        MainProgramHooks hooks;
        hooks.msgOk = [this](const QString& text, int) { messages << text; };
        InstallMainProgramHooks(hooks);
        AllDEF::SetTableColumns(TableKinds::kAcount, accounts);
        AllDEF::SetTableColumns(TableKinds::kMailer, mailers);
        RegisterTable(MailBoxes::kAcounts, &accounts);
        RegisterTable(MailBoxes::kMailers, &mailers);
        const int account = accounts.addRow(QStringLiteral("kuma"));
        accounts.setCell(account, AcountRow::kDomain, QStringLiteral("example.jp"));
        accounts.setCell(account, AcountRow::kAcountId, QStringLiteral("0001"));
        TreeModule::LoadTreeLists();
        TreeModule::FixedTreeMake(tree, QStringLiteral("Kivo Mail"), QStringLiteral("[範囲]"));
    }
    // Members are destroyed only after this body has run, so both tables still exist while their
    // addresses are withdrawn, and the next station starts without a leftover hook.
    ~OutMailStation() {
        RegisterTable(MailBoxes::kAcounts, nullptr);
        RegisterTable(MailBoxes::kMailers, nullptr);
        InstallMainProgramHooks({});
    }
    // A copy would have tables of its own while the registry and the hook still pointed at the
    // first object.
    OutMailStation(const OutMailStation&) = delete;
    OutMailStation& operator=(const OutMailStation&) = delete;

    // Copies a fixture's index and message files into folder/sub under name.
    QString copyFixture(const QString& sub, const QString& fixture, const QString& name) {
        const QString target = folder.path() + u'/' + sub + u'/';
        // QFile::copy does not create directories, so the whole target path is made first.
        QDir().mkpath(target);
        // Only the extensions the fixture really has are copied, so one helper serves PostPet's
        // .ppl and .ppm pair as well as a single Outlook Express .dbx.
        for (const QString& ext : {QStringLiteral(".ppl"), QStringLiteral(".ppm"), QStringLiteral(".dbx")})
            if (QFile::exists(outsidefixtures::Folder() + fixture + ext))
                QFile::copy(outsidefixtures::Folder() + fixture + ext, target + name + ext);
        // The returned path ends in a slash, so callers can append a file name directly.
        return target;
    }
    // The first client added to a fresh station is row 1, and that row number is what
    // MakeOutMailTree takes. A type of "1" gives a PostPet subtree and "0" an Outlook Express one.
    void addMailer(const QString& nick, const QString& path, const QString& type, const QString& pexo = QString()) {
        const int r = mailers.addRow(nick);
        mailers.setCell(r, MailerRow::kFolder, path);
        mailers.setCell(r, MailerRow::kMailerType, type);
        mailers.setCell(r, MailerRow::kPexo, pexo);
    }
    // The texts of a node's children, in order.
    QStringList childTexts(const QString& key) const {
        QStringList out;
        const int node = tree.indexOfKey(key);
        // Index 0 means "no node", which ends the walk over the siblings.
        for (int child = tree.child(node); child != 0; child = tree.next(child)) out << tree.text(child);
        return out;
    }
    QString outMailKey() const { return tree.key(tree.fixedIndex(FixedNodes::kOutMail)); }

    // The folder is declared before the boxes because their initializer uses its path. Destruction
    // runs in reverse, so the directory also outlives them.
    kivotest::TempProgramFolder folder;
    kivotest::RegisteredMailBoxes boxes{folder.path()};
    Table accounts, mailers;
    FolderTree tree;
    QStringList messages;
};

TEST(OutMailTree, EachClientGetsItsSubtreeWithFoldersWhereTheirPathsSay) {
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    OutMailStation station;
    // The closing slash matters: the box's node key is built from this exact string, and the keys
    // of its subfolders extend it.
    const QString postpet = station.folder.path() + QStringLiteral("/PostPet/");
    station.copyFixture(QStringLiteral("PostPet/受信フォルダ"), QStringLiteral("sound"), QStringLiteral("inbox"));
    station.copyFixture(QStringLiteral("PostPet/送信フォルダ"), QStringLiteral("shared"), QStringLiteral("sent"));
    station.copyFixture(QStringLiteral("oe"), QStringLiteral("Inbox"), QStringLiteral("Inbox"));
    // copyFixture handles just three extensions, so this file is copied by itself, and only after
    // the call above has created the oe directory.
    QFile::copy(outsidefixtures::Folder() + QStringLiteral("folders.nch"),
                station.folder.path() + QStringLiteral("/oe/folders.nch"));
    station.addMailer(QStringLiteral("ポスペ"), postpet, QStringLiteral("1"));
    // This path has no closing slash, yet the node is looked up below under ".../oe/", so building
    // the tree has to complete the path before it makes the key.
    station.addMailer(QStringLiteral("OE"), station.folder.path() + QStringLiteral("/oe"), QStringLiteral("0"));
    // A client of type "2" must add no node, which is why three rows lead to two children below.
    station.addMailer(QStringLiteral("Other"), station.folder.path(), QStringLiteral("2"));
    for (int row = 1; row <= 3; ++row) OutMailTree::MakeOutMailTree(station.tree, row);

    EXPECT_EQ(station.childTexts(station.outMailKey()), QStringList({"ポスペ", "OE"}));
    const QString box = TreeModule::MakeNodeKeyOfId(NodeKinds::kPostPetBox, postpet);
    EXPECT_EQ(station.childTexts(box), QStringList({"受信フォルダ", "送信フォルダ"}));
    EXPECT_EQ(station.childTexts(TreeModule::MakeNodeKeyOfId(NodeKinds::kPostPetBox, postpet + QStringLiteral("受信フォルダ/"))),
              QStringList({"inbox"}));
    // A subfolder's key holds its full path with a closing slash, not just its name, so equally
    // named folders of two clients stay apart.
    EXPECT_EQ(station.childTexts(TreeModule::MakeNodeKeyOfId(NodeKinds::kPostPetBox, postpet + QStringLiteral("送信フォルダ/"))),
              QStringList({"sent"}));
    // The store's folders by their display names, "Folders.dbx" left out.
    EXPECT_EQ(station.childTexts(TreeModule::MakeNodeKeyOfId(NodeKinds::kOutlookBox,
                                                             station.folder.path() + QStringLiteral("/oe/"))),
              QStringList({"受信トレイ"}));

    // Built again (the window loaded again), nothing doubles.
    const int nodes = station.tree.count();
    for (int row = 1; row <= 3; ++row) OutMailTree::MakeOutMailTree(station.tree, row);
    EXPECT_EQ(station.tree.count(), nodes);
}

// Both cases create the pet's room directory and differ only in whether it contains a mail folder.
// The expected folder is held as a word, because the real path depends on the temporary directory
// that each pass makes anew.
TEST(OutMailTree, APetSwitcherClientShowsThePetsRoomOnlyWhenItHasFolders) {
    struct Case {
        bool roomHasFolder;
        const char16_t* expected;
    };
    for (const Case& c : {Case{true, u"room"}, Case{false, u"program"}}) {
        // Each case gets an empty settings directory, set before the station is built, so the path
        // saved in one case cannot reach the other.
        QTemporaryDir settingsDir;
        kivotest::ScopedEnvironment settings("KIVO_SETTINGS_DIR");
        settings.set(settingsDir.path() + u'/');
        OutMailStation station;
        const QString program = QDir(station.folder.path()).filePath(QStringLiteral("PostPet")) + u'/';
        const QString room = program + QStringLiteral("ペットの部屋/モモ/");
        QDir().mkpath(room);
        // Without this folder the room exists but is empty, and the lookup has to fall back to the
        // program's folder.
        if (c.roomHasFolder) QDir().mkpath(room + QStringLiteral("受信フォルダ"));
        // The setting names the executable, while the fallback expected below is the directory
        // containing it, so PetRoomFolder has to cut off the file name.
        ASSERT_TRUE(SettingsStore::SaveSetting(QStringLiteral("Mopsel"), QStringLiteral("PexoForm"),
                                               QStringLiteral("ペット実行"), program + QStringLiteral("PostPet.exe")));
        // The pet's name is the part in full-width brackets: ポスペ（モモ） leads to ペットの部屋/モモ/.
        EXPECT_EQ(OutMailTree::PetRoomFolder(QStringLiteral("ポスペ（モモ）")),
                  QString::fromUtf16(c.expected) == u"room" ? room : program);
        // The registered folder is deliberately a different one. With the last argument "1" the
        // node must carry the folder found through the setting, not /elsewhere/.
        station.addMailer(QStringLiteral("ポスペ（モモ）"), QStringLiteral("/elsewhere/"), QStringLiteral("1"),
                          QStringLiteral("1"));
        OutMailTree::MakeOutMailTree(station.tree, 1);
        EXPECT_NE(station.tree.indexOfKey(TreeModule::MakeNodeKeyOfId(
                      NodeKinds::kPostPetBox, QString::fromUtf16(c.expected) == u"room" ? room : program)),
                  0);
    }
}

// Loads a PostPet mailbox into the import list and runs the menu commands on it. The commands work
// on this list and the station's tree, while their results are read from the registered boxes, the
// files on disk and the collected messages.
class OutMailCopy : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_OUTSIDE_FIXTURES();
        const QString folder = station.copyFixture(QStringLiteral("pp"), QStringLiteral("sound"), QStringLiteral("sound"));
        ASSERT_TRUE(PostPetMail::PostPetFolderRead(folder + QStringLiteral("sound.ppl"),
                                                   folder + QStringLiteral("sound.ppm"), list)
                        .has_value());
        // The tests address rows 1 and 2 directly, so a shorter list has to stop them here.
        ASSERT_GE(list.rowCount(), 2);
        receive = station.tree.fixedIndex(FixedNodes::kReceive);
        // The node starts with a count of 5 that does not fit the empty box. After two mails are
        // copied, adding to the old count would give 7, while counting the rows gives the expected
        // 2.
        TreeModule::NodeCountShow(station.tree, receive, 5, 0);
    }
    // Whether the file starts with the header of one of the fixture's mails.
    static bool isFixtureMail(const QByteArray& file) {
        // Only the start of the file is compared, with the decoded header of each manifest row, so
        // a match shows which mail it is but says nothing about its body.
        for (const QJsonValue& row : outsidefixtures::Manifest()["postpet"].toObject()["sound"].toObject()["rows"].toArray())
            if (file.startsWith(outsidefixtures::Base64(row.toObject()["header"]))) return true;
        return false;
    }

    OutMailStation station;
    outsidefixtures::ImportList list;
    // The initializer uses the list and the station's tree, so this member has to be declared
    // after both.
    OutMailCommands commands{list, station.tree, {}};
    int receive = 0;
};

TEST_F(OutMailCopy, SelectedMailsBecomeRowsAndFilesOfTheBoxOnce) {
    list.setSelected(1, true);
    list.setSelected(2, true);
    commands.OutMailListCmd(-1, NodeKinds::kPostPetBox, OutMailCommands::kToReceive);

    const Table& box = station.boxes[MailBoxes::kReceive];
    ASSERT_EQ(box.rowCount(), 2);
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(box.cell(r, MailRow::kState), QString());
        // The box number is stored with a leading space, two characters wide, so a plain "0" would
        // not match.
        EXPECT_EQ(box.cell(r, MailRow::kOriginalBox), QStringLiteral(" 0"));
        // The message id doubles as the name of the mail's file in the box's folder.
        EXPECT_TRUE(isFixtureMail(outsidefixtures::FileBytes(MailBoxPath(0) + box.cell(r, MailRow::kMessageId))))
            << "row " << r << " is not a mail of the other client's file";
    }
    // Counted from the box, whatever the node showed before.
    EXPECT_EQ(station.tree.text(receive), QStringLiteral("受信[2]"));
    EXPECT_TRUE(QFile::exists(TableFileName(MailBoxes::kReceive))) << "the receive index was not saved";
    EXPECT_TRUE(station.messages.isEmpty());

    // The same mails again: each is named as filed, nothing is copied twice.
    commands.OutMailListCmd(-1, NodeKinds::kPostPetBox, OutMailCommands::kToReceive);
    EXPECT_EQ(box.rowCount(), 2);
    // Nothing was selected again, so both rows were still selected after the first command. Each
    // of them brings one message, in list order.
    ASSERT_EQ(station.messages.size(), 2);
    EXPECT_EQ(station.messages[0], QStringLiteral("【") + list.cell(1, MailRow::kTitle) +
                                       QStringLiteral("】は、【受信ホルダー】に登録されています。\r\n"
                                                      "（登録を行いたい場合は、登録を削除してからインポートを実行してください。）"));
    EXPECT_EQ(station.tree.text(receive), QStringLiteral("受信[2]"));
}

TEST_F(OutMailCopy, AMailIdThatIsNoPlainFileNameWritesNothing) {
    // The id becomes a file name, so these cover a path leading upwards, a subfolder, a wildcard
    // and the parent directory itself. An empty result is how Extract refuses.
    for (const char* id : {"../escape", "a/b", "*", ".."}) {
        list.setCell(1, MailRow::kMessageId, QString::fromLatin1(id));
        int found = -1;
        EXPECT_EQ(OutMailExtract::Extract(NodeKinds::kPostPetBox, list, 1, WorkFolder(), 0, found), QString()) << id;
    }
    // Row 1 still carries the loop's last id, "..", when the command runs.
    list.setSelected(1, true);
    commands.OutMailListCmd(-1, NodeKinds::kPostPetBox, OutMailCommands::kToSend);
    EXPECT_EQ(station.boxes[MailBoxes::kSend].rowCount(), 0);
    EXPECT_FALSE(QFile::exists(MailBoxPath(MailBoxes::kSend) + QStringLiteral("../escape")));
    // A count of one also shows that the four direct Extract calls reported nothing; the message
    // comes from the command.
    ASSERT_EQ(station.messages.size(), 1);
    EXPECT_TRUE(station.messages[0].endsWith(QStringLiteral("】は、読み出せませんでした。")));
}

TEST_F(OutMailCopy, CommandsOnAnEmptyListOrOutsideTheMenuDoNothing) {
    // SetUp has loaded at least two mails, so the list has to be emptied here first.
    list.clearRows();
    commands.OutMailListCmd(-1, NodeKinds::kPostPetBox, OutMailCommands::kToReceive);
    commands.OutMailListCmd(-1, NodeKinds::kPostPetBox, -1);
    EXPECT_EQ(station.boxes[MailBoxes::kReceive].rowCount(), 0);
    EXPECT_TRUE(station.messages.isEmpty());
}

TEST_F(OutMailCopy, AMailFromOneOfTheAccountsCountsAsSent) {
    // The box and the sent mark start at -1, which is no expected result, so a value left
    // unwritten would fail the first pass.
    int row = 0, box = -1, sent = -1;
    QString path;
    list.setSelected(1, true);
    // Both senders share the account's domain and differ only in the name before the @, so the
    // whole address must decide: kuma gives box 2 and sent 1, momo gives 0 and 0.
    for (const auto& [from, expectedBox] : {std::pair{"kuma@example.jp", 2}, std::pair{"momo@example.jp", 0}}) {
        list.setCell(1, MailRow::kFrom, QString::fromLatin1(from));
        // Here -1 is the result for success; the findings come back through the reference
        // arguments.
        ASSERT_EQ(commands.OutMailSelect(NodeKinds::kPostPetBox, row, box, sent, path, -1), -1) << from;
        EXPECT_EQ(box, expectedBox) << from;
        EXPECT_EQ(sent, expectedBox == 2 ? 1 : 0) << from;
        EXPECT_EQ(path, WorkFolder() + list.cell(1, MailRow::kMessageId));
    }
}

}  // namespace
