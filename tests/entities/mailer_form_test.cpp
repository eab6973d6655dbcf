// The mail-client dialog's rules and the PostPet import: what is written to
// the mail-client table and "mailer.ini", the two notices, and the pet rows
// kept in step with the pet switcher's "Pexo.ini".
#include "entities/mailers/mailer_form.h"
#include "entities/mailers/pexo_mailer_import.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/pexo_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/headers/known_mailers.h"
#include "tests/support/temp_program_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Registers a table of its own as the mail-client table, so that the forms, which are handed no
// table, and the checks work on the same rows. form() starts a dialog without a window, ExeClick()
// plays its button, and the outcome is read from result(), the table, the file and the recorded
// notices and sounds. googletest builds a new fixture for each test, so the rows and records start
// empty.
class MailerTableFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The columns are laid out before the table is registered, so nothing can reach it through
        // the registry while it has none.
        AllDEF::SetTableColumns(TableKinds::kMailer, mailers);
        RegisterTable(MailBoxes::kMailers, &mailers);
        // The path keeps its closing slash because file names are appended straight to it; the
        // refusal case below is made by cutting that slash off.
        clientFolder = folder.path() + QStringLiteral("claws/");
        ASSERT_TRUE(QDir().mkpath(clientFolder));
        // An empty file is enough: the form refuses a folder without the executable, and opening
        // for writing creates it. Without it the registrations below would end in a notice.
        QFile exe(clientFolder + QStringLiteral("claws-mail"));
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    }
    // The registry holds a bare pointer to a member of this fixture, so it is taken back before
    // the fixture goes.
    void TearDown() override { RegisterTable(MailBoxes::kMailers, nullptr); }

    // A form as its dialog would be started, with the texts of the controls.
    MailerForm form(int mode, const QString& nick, const QString& exe = QStringLiteral("claws-mail")) {
        // The links capture the fixture, so a form must not outlive the test. The properties are
        // set before Start(), which already derives the caption and the enabled controls from
        // them; a text the user changes is set on the returned form afterwards.
        MailerFormLinks links;
        links.notice = [this](const QString& m) { notices.append(m); };
        links.eventSound = [this](int e) { sounds.append(e); };
        MailerForm f(links);
        f.MailerNicName = nick;
        f.MailerDir = clientFolder;
        f.MailerExe = exe;
        f.EditMode = mode;
        f.Start();
        return f;
    }
    // The rows "mailer.ini" holds, as the table loads them.
    QList<QStringList> fileRows() const {
        // Reads into a table of its own, so a comparison with the registered one tells whether
        // file and memory agree.
        Table read;
        AllDEF::SetTableColumns(TableKinds::kMailer, read);
        LVBaseModule::LoadTableFile(read, TableFileName(MailBoxes::kMailers), 100, 0);
        return rowsOf(read);
    }
    static QList<QStringList> rowsOf(const Table& t) {
        QList<QStringList> rows;
        // Table rows count from 1 and columns from 0, but the returned list counts from 0:
        // rowsOf(mailers)[1] is table row 2.
        for (int r = 1; r <= t.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < MailerRow::kColumns; ++c) cells << t.cell(r, c);
            rows << cells;
        }
        return rows;
    }
    int addRow(const QStringList& cells) {
        // The cells come in MailerRow's column order. The first goes in with the new row, so the
        // loop starts at column 1. Only the table in memory changes; no file is written.
        const int r = mailers.addRow(cells.value(0));
        for (int c = 1; c < cells.size(); ++c) mailers.setCell(r, c, cells[c]);
        return r;
    }

    // Declared first and so destroyed last, after the tables and texts that were built from its
    // path.
    kivotest::TempProgramFolder folder;
    Table mailers;
    QString clientFolder;
    QStringList notices;
    QList<int> sounds;
};

// A refusal must leave the dialog open and the table empty; a success closes it with the row
// number as result. The table is cleared before each case, so a written row is row 1 every time.
TEST_F(MailerTableFixture, RegisterRefusesAndWritesRows) {
    struct Case {
        const char* what;
        const char* nick;
        // "/" restores the full path, while "" leaves one ending in "claws", which the form
        // refuses although that folder holds the executable.
        const char* folderSuffix;  // appended to the client folder's path without its "/"
        // Index 3 is stored as "BEAR" with the PostPet nickname, and the same index as "0" with
        // "Claws": the nickname decides whether the choice counts.
        int petIndex;
        const char* notice;        // "" when the row is written
        const char* petKind;
    };
    const Case cases[] = {
        {"no nickname", "", "/", -1, "ニックネームが登録されていません！", ""},
        {"folder without its slash", "Claws", "", -1, "登録ＤＩＲに実行ファイルがありません！", ""},
        {"a pet kind only for a PostPet nickname", "Claws", "/", 3, "", "0"},
        {"a PostPet nickname keeps its kind", "PostPet（もも）", "/", 3, "", "BEAR"},
    };
    // Counts written rows over all cases and is not reset with the table: the two successes must
    // get "0001" and "0002", although the first row is gone by then.
    int written = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mailers.clearRows();
        notices.clear();
        MailerForm f = form(MailerForm::kNew, QString::fromUtf8(c.nick));
        // Set after Start(), this replaces the folder the form was opened with, as an edit in the
        // text field would.
        f.DIRText = clientFolder.chopped(1) + QString::fromUtf8(c.folderSuffix);
        f.petIndex = c.petIndex;
        f.ExeClick();
        if (*c.notice) {
            EXPECT_EQ(notices, QStringList{QString::fromUtf8(c.notice)});
            EXPECT_FALSE(f.closed());
            EXPECT_EQ(mailers.rowCount(), 0);
            continue;
        }
        EXPECT_TRUE(notices.isEmpty());
        // The row number is asserted because the checks below read row 1.
        ASSERT_EQ(f.result(), 1);
        EXPECT_EQ(mailers.cell(1, MailerRow::kPetKind), QString::fromUtf8(c.petKind));
        // Each written row has an id of its own, though the one before was cleared away.
        EXPECT_EQ(mailers.cell(1, MailerRow::kMailerId), QStringLiteral("%1").arg(++written, 4, 10, QChar(u'0')));
    }
}

// The rows alone cannot give the expected ids. After each delete only "0001" is left, yet the next
// id must be "0004" and then "0005", so the highest id given has to be remembered outside the
// rows.
TEST_F(MailerTableFixture, AnIdOnceGivenIsNeverGivenAgain) {
    // "0003" was the highest before the mark was kept; then it is deleted.
    addRow({QStringLiteral("Geary"), QStringLiteral("/usr/bin/"), QStringLiteral("geary"), QStringLiteral("0"),
            QStringLiteral("0001"), QStringLiteral("0"), QStringLiteral("0")});
    // The row carries the folder and executable that form() fills in, so the delete form describes
    // just this row.
    addRow({QStringLiteral("Old"), clientFolder, QStringLiteral("claws-mail"), QStringLiteral("0"),
            QStringLiteral("0003"), QStringLiteral("0"), QStringLiteral("0")});
    MailerForm gone = form(MailerForm::kDelete, QStringLiteral("Old"));
    gone.ExeClick();
    // A delete returns the number the row had, here 2, and not the new row count.
    ASSERT_EQ(gone.result(), 2);
    ASSERT_EQ(mailers.rowCount(), 1);
    struct Case {
        const char* nick;
        const char* id;
    } cases[] = {{"Claws", "0004"}, {"Claws 2", "0005"}};
    for (const Case& c : cases) {
        MailerForm f = form(MailerForm::kNew, QString::fromUtf8(c.nick));
        f.ExeClick();
        // The result is used as a row number in the next line, so a refused registration has to
        // stop the test here.
        ASSERT_GT(f.result(), 0) << c.nick;
        EXPECT_EQ(mailers.cell(f.result(), MailerRow::kMailerId), QString::fromUtf8(c.id)) << c.nick;
        // A deleted newest row takes its id with it, not back.
        MailerForm drop = form(MailerForm::kDelete, QString::fromUtf8(c.nick));
        drop.ExeClick();
    }
}

TEST_F(MailerTableFixture, NewModeOnARegisteredClientRewritesItsRow) {
    // Taking row 1 and id "0007", this row makes the new client's row 2 and id "0008" differ from
    // what an empty table would give.
    addRow({QStringLiteral("Geary"), QStringLiteral("/usr/bin/"), QStringLiteral("geary"), QStringLiteral("0"),
            QStringLiteral("0007"), QStringLiteral("0"), QStringLiteral("0")});
    MailerForm first = form(MailerForm::kNew, QStringLiteral("Claws"));
    first.ExeClick();
    EXPECT_EQ(first.result(), 2);
    EXPECT_EQ(mailers.cell(2, MailerRow::kMailerId), QStringLiteral("0008"));
    // The first row was put only into memory. One row in the file therefore shows that registering
    // appends its own line and does not write the whole table.
    EXPECT_EQ(fileRows().size(), 1) << "a new row is appended to the file";
    // Brings the file level with the table, so the whole of both can be compared after the
    // rewrite.
    LVBaseModule::SaveTableFile(mailers, TableFileName(MailBoxes::kMailers), 0, -1);

    // New mode with a nickname already in the table must land on row 2 again and keep its id; only
    // the changed setting is different.
    MailerForm again = form(MailerForm::kNew, QStringLiteral("Claws"));
    again.PetModeCheck = true;
    again.ExeClick();
    EXPECT_EQ(again.result(), 2);
    EXPECT_EQ(mailers.rowCount(), 2);
    EXPECT_EQ(fileRows(), rowsOf(mailers));
    EXPECT_EQ(mailers.cell(2, MailerRow::kPexo), QStringLiteral("1"));
    EXPECT_EQ(mailers.cell(2, MailerRow::kMailerId), QStringLiteral("0008"));

    // Another nickname in change mode registers a further client.
    MailerForm renamed = form(MailerForm::kChange, QStringLiteral("Claws"));
    // The form was opened as "Claws" and the typed name differs, so row 2 stays as it is and row 3
    // gets the next id, "0009".
    renamed.AliasText = QStringLiteral("Claws 2");
    renamed.ExeClick();
    EXPECT_EQ(renamed.result(), 3);
    EXPECT_EQ(mailers.cell(3, MailerRow::kMailerId), QStringLiteral("0009"));
    // One sound for each of the three saves, the rewrite included.
    EXPECT_EQ(sounds, (QList<int>{7, 7, 7}));
}

TEST_F(MailerTableFixture, DeleteFindsTheRowByExactText) {
    // A nickname that reads as a pattern must not stand for the other row.
    addRow({QStringLiteral("Claws"), clientFolder, QStringLiteral("claws-mail"), QStringLiteral("0"),
            QStringLiteral("0001"), QStringLiteral("0"), QStringLiteral("0")});
    // The order matters: "Claws" comes first, so a search that took "Cl*" as a pattern would stop
    // at row 1 and delete the wrong client.
    addRow({QStringLiteral("Cl*"), clientFolder, QStringLiteral("claws-mail"), QStringLiteral("0"),
            QStringLiteral("0002"), QStringLiteral("0"), QStringLiteral("0")});
    MailerForm f = form(MailerForm::kDelete, QStringLiteral("Cl*"));
    EXPECT_FALSE(f.aliasEnabled);
    EXPECT_EQ(f.caption, QStringLiteral("メーラー[Cl*]削除"));
    f.ExeClick();
    EXPECT_EQ(f.result(), 2);
    ASSERT_EQ(mailers.rowCount(), 1);
    EXPECT_EQ(mailers.cell(1, MailerRow::kNickName), QStringLiteral("Claws"));
    // The test saved neither row itself, so the match shows that the delete writes out the
    // remaining table.
    EXPECT_EQ(fileRows(), rowsOf(mailers));

    // With no such nickname the result is 0 and the table keeps its row.
    MailerForm none = form(MailerForm::kDelete, QStringLiteral("Thunderbird"));
    none.ExeClick();
    EXPECT_EQ(none.result(), 0);
    EXPECT_EQ(mailers.rowCount(), 1);
}

// The same folder is opened twice. The first call registers it, so the second finds it and changes
// the caller's mode, which is passed by reference, from new to change.
TEST_F(MailerTableFixture, OpenTurnsNewIntoChangeForARegisteredFolder) {
    MailerRecord info;
    info.Folder = clientFolder;
    info.ExeName = QStringLiteral("claws-mail");
    info.Title = QStringLiteral("Claws Mail");
    int refreshed = 0;
    MailerOpenLinks links;
    QString caption;
    // Takes the place of the window: it notes the caption Start() made, presses the button and
    // hands back the result, which MailerFormOpen() returns to its caller.
    links.show = [&](MailerForm& f) {
        caption = f.caption;
        f.ExeClick();
        return f.result();
    };
    links.countsRefresh = [&] { ++refreshed; };
    int mode = MailerForm::kNew;
    EXPECT_EQ(MailerFormOpen(mode, info, links), 1);
    EXPECT_EQ(mode, MailerForm::kNew);
    EXPECT_EQ(caption, QStringLiteral("新規メーラー登録"));
    // Again row 1, now rewritten: the row count below stays 1.
    EXPECT_EQ(MailerFormOpen(mode, info, links), 1);
    EXPECT_EQ(mode, MailerForm::kChange);
    EXPECT_EQ(caption, QStringLiteral("メーラー[Claws Mail]設定変更"));
    EXPECT_EQ(refreshed, 2);
    EXPECT_EQ(mailers.rowCount(), 1);
}

// The pet switcher's PostPet program and its pet room under the test folder.
class PexoImportFixture : public MailerTableFixture {
protected:
    void SetUp() override {
        // The base comes first: it registers the table and sets the folders that the import works
        // with.
        MailerTableFixture::SetUp();
        postPetFolder = folder.path() + QStringLiteral("PostPet/");
        ASSERT_TRUE(QDir().mkpath(postPetFolder + PexoImport::kPetRoom));
        QFile exe(postPetFolder + QStringLiteral("PostPet20.exe"));
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        // These links read postPetFolder, chosen and answer when they are called, so a test can
        // change them between two imports without setting the links again.
        links.programPath = [this] { return postPetFolder + QStringLiteral("PostPet20.exe"); };
        links.choosePetList = [this](const QString&, const QString&) { return chosen; };
        links.askYesNo = [this](const QString& m) {
            asked << m;
            return answer;
        };
        links.changed = [this] { ++changes; };
    }
    QString petListPath() const { return postPetFolder + PexoImport::kPetRoom + QStringLiteral("/Pexo.ini"); }
    // Replaces the whole pet list, so a pet left out of a later call counts as gone. The ASSERT
    // ends only this helper, not the calling test.
    void writePets(const QList<std::pair<QString, QString>>& pets) {
        Table t;
        AllDEF::SetTableColumns(TableKinds::kPexo, t);
        // addRow() stores the name in the first column and returns the row number, which setCell()
        // needs for the kind.
        for (const auto& [name, kind] : pets) t.setCell(t.addRow(name), PexoRow::kPetKind, kind);
        ASSERT_TRUE(LVBaseModule::SaveTableFile(t, petListPath(), 1, -1));
    }
    QStringList nicks() const {
        QStringList n;
        for (int r = 1; r <= mailers.rowCount(); ++r) n << mailers.cell(r, MailerRow::kNickName);
        return n;
    }

    QString postPetFolder;
    // Empty stands for a cancelled file choice.
    QString chosen;
    // 6 is Yes and 7 is No, as the message box returns them.
    int answer = 6;
    QStringList asked;
    int changes = 0;
    PexoImport::Links links;
};

// One table goes through a first import, a repeat, a rename answered No and then Yes, and a
// changed kind. The ids run on from the hand-made row's "0003": もも gets "0004", こはる "0005" and はる
// "0006".
TEST_F(PexoImportFixture, PetsBecomeRowsAndGonePetsGo) {
    // A hand-made pet row that is not started through the switcher stays.
    addRow({QStringLiteral("PostPet（ぽち）"), postPetFolder, QStringLiteral("PostPet20.exe"), QStringLiteral("1"),
            QStringLiteral("0003"), QStringLiteral("DOGY"), QStringLiteral("0")});
    writePets({{QStringLiteral("もも"), QStringLiteral("BEAR")}, {QStringLiteral("こはる"), QStringLiteral("CAT")}});
    // With false nobody is asked: the pet list is found from the program's path, and chosen is
    // still empty here.
    EXPECT_TRUE(PexoImport::PexoMailerImport(false, links));
    EXPECT_EQ(nicks(), (QStringList{QStringLiteral("PostPet（ぽち）"), QStringLiteral("PostPet（もも）"),
                                    QStringLiteral("PostPet（こはる）")}));
    // Index 1 is table row 2. The last cell, "1", marks a row started through the switcher; the
    // hand-made row has "0" there and is left alone.
    EXPECT_EQ(rowsOf(mailers)[1], (QStringList{QStringLiteral("PostPet（もも）"), postPetFolder,
                                               QStringLiteral("PostPet20.exe"), QStringLiteral("1"),
                                               QStringLiteral("0004"), QStringLiteral("BEAR"), QStringLiteral("1")}));
    EXPECT_EQ(fileRows(), rowsOf(mailers));
    EXPECT_FALSE(PexoImport::PexoMailerImport(false, links)) << "nothing new: nothing written";

    // A renamed pet: a new row, the old one removed (asked first interactively).
    writePets({{QStringLiteral("もも"), QStringLiteral("BEAR")}, {QStringLiteral("はる"), QStringLiteral("CAT")}});
    chosen = petListPath();
    answer = 7;
    // True although the removal was refused, because the row for はる was added.
    EXPECT_TRUE(PexoImport::PexoMailerImport(true, links));
    EXPECT_EQ(asked, QStringList{PexoImport::RemovalQuestion(QStringLiteral("こはる"))});
    EXPECT_EQ(nicks().size(), 4) << "answered No: kept";
    answer = 6;
    // This time no pet is new; the removal alone makes the import return true.
    EXPECT_TRUE(PexoImport::PexoMailerImport(true, links));
    EXPECT_EQ(nicks(), (QStringList{QStringLiteral("PostPet（ぽち）"), QStringLiteral("PostPet（もも）"),
                                    QStringLiteral("PostPet（はる）")}));
    // はる moved up from row 4 to row 3 when こはる's row went, and kept the id it was given.
    EXPECT_EQ(mailers.cell(3, MailerRow::kMailerId), QStringLiteral("0006"));

    // A changed kind is followed.
    writePets({{QStringLiteral("もも"), QStringLiteral("RABI")}, {QStringLiteral("はる"), QStringLiteral("CAT")}});
    EXPECT_TRUE(PexoImport::PexoMailerImport(false, links));
    EXPECT_EQ(mailers.cell(2, MailerRow::kPetKind), QStringLiteral("RABI"));
    // One call for each import that returned true; the repeat that found nothing new made none.
    EXPECT_EQ(changes, 4);
}

// A list that cannot be read or holds nothing must not be taken for a list from which the pets are
// gone, or their rows would be deleted.
TEST_F(PexoImportFixture, AMissingOrEmptyPetListRemovesNothing) {
    writePets({{QStringLiteral("もも"), QStringLiteral("BEAR")}});
    ASSERT_TRUE(PexoImport::PexoMailerImport(false, links));
    ASSERT_EQ(mailers.rowCount(), 1);
    // The file's bytes are kept and not its rows, so even a rewrite with the same rows but another
    // form would be noticed at the end.
    const QByteArray before = [this] {
        QFile f(TableFileName(MailBoxes::kMailers));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const char* state : {"missing", "unreadable", "empty"}) {
        SCOPED_TRACE(state);
        // Every round starts without the file, and "missing" needs nothing more. On Unix this also
        // removes the file left without permissions, since deleting asks for rights on the folder
        // only.
        QFile::remove(petListPath());
        if (QByteArrayView(state) == "unreadable") {
            writePets({{QStringLiteral("もも"), QStringLiteral("BEAR")}});
            QFile::setPermissions(petListPath(), QFileDevice::Permissions{});
            if (QFile(petListPath()).open(QIODevice::ReadOnly)) continue;  // root reads it all the same
        } else if (QByteArrayView(state) == "empty") {
            // Opening for writing creates a file of zero bytes; it is closed at the end of this
            // block, before the import reads it.
            QFile empty(petListPath());
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        }
        EXPECT_FALSE(PexoImport::PexoMailerImport(false, links));
        EXPECT_EQ(mailers.rowCount(), 1);
    }
    QFile f(TableFileName(MailBoxes::kMailers));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// Each step lacks one thing: a list inside a pet room, a chosen file, and last the program beside
// a proper list.
TEST_F(PexoImportFixture, InteractiveNeedsAPetRoomAndAPostPetProgram) {
    writePets({{QStringLiteral("もも"), QStringLiteral("BEAR")}});
    chosen = folder.path() + QStringLiteral("Pexo.ini");  // outside a pet room
    EXPECT_FALSE(PexoImport::PexoMailerImport(true, links));
    chosen.clear();  // cancelled
    EXPECT_FALSE(PexoImport::PexoMailerImport(true, links));
    // The list is in its right place from here on, so only the missing program can cause the
    // refusal.
    QFile::remove(postPetFolder + QStringLiteral("PostPet20.exe"));
    chosen = petListPath();
    EXPECT_FALSE(PexoImport::PexoMailerImport(true, links));
    EXPECT_EQ(mailers.rowCount(), 0);
}

}  // namespace
