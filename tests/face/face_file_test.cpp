// The face file: its lines, the list read from and written to it, the
// search by reading, registering and deleting.
#include "face/face_form.h"
#include "face/face_images.h"
#include "face/face_lines.h"
#include "face/face_texts.h"
#include "face/starter_faces.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/rows/face_row.h"
#include "platform/cp932.h"
#include "tests/support/small_disk.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// WriteOnly truncates, so afterwards the file holds just these bytes, whatever an earlier case
// left there. The QFile closes on leaving the scope, before the form reads the file.
bool put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that can't be opened gives a marker instead of empty bytes. The starter test depends on
// this to tell an empty face file from one that is gone.
QByteArray get(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

TEST(FaceLinesTest, LinesGiveReadingAndFace) {
    struct Case {
        const char* name;
        const char* line;
        bool read;
        const char* reading;
        const char* face;
    };
    // A line counts once it has three TAB-separated fields, and the third may be empty. The third
    // row pins the order of cleaning: the trim sees \(^o^)/ " and stops at the quote, so when the
    // quote is then dropped the blank before it stays, giving "(^o^)/ ".
    const Case cases[] = {
        {"the picker's own line", "にこ\t(^_^)\t顔文字", true, "にこ", "(^_^)"},
        {"blanks and controls trimmed", " にこ \t\x01(^_^) \t顔文字", true, "にこ", "(^_^)"},
        {"backslash and double quote lost after the trim", "ばんざい\t\\(^o^)/ \"\t顔文字", true, "ばんざい", "(^o^)/ "},
        {"a TAB inside quotes does not separate", "\"a\tb\"\t(-_-)\t顔文字", true, "a\tb", "(-_-)"},
        {"text behind the third field not read", "にこ\t(^_^)\t顔文字\tmore", true, "にこ", "(^_^)"},
        {"an empty third field", "にこ\t(^_^)\t", true, "にこ", "(^_^)"},
        {"two fields", "にこ\t(^_^)", false, "", ""},
        {"one field", "にこにこ", false, "", ""},
        {"a quote left open hides no TAB", "\"にこ\t(^_^)\t顔文字", true, "にこ", "(^_^)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaceLines::FaceEntry entry;
        EXPECT_EQ(FaceLines::LineRead(QString::fromUtf8(c.line), entry), c.read);
        // For a refused line just the return value is checked; what the entry then holds is left
        // open.
        if (c.read) {
            EXPECT_EQ(entry.reading, QString::fromUtf8(c.reading));
            EXPECT_EQ(entry.face, QString::fromUtf8(c.face));
        }
    }
    // The arguments come face first, while the line itself starts with the reading.
    EXPECT_EQ(FaceLines::LineMake("(^_^)", "にこ"), "にこ\t(^_^)\t顔文字\r\n");
}

// A picker over a face file in a folder of its own.
class FaceFormTest : public ::testing::Test {
protected:
    // The settings outlive the fixture: the closing test, for one, saves a font size, a view mode
    // and a file name. Without these deletes a later form would load the file of an earlier test's
    // folder instead of its own 5554.txt.
    void SetUp() override {
        for (const QString& key : {FaceTexts::kViewModeKey, FaceTexts::kFontSizeKey, FaceTexts::kFileNameKey})
            SettingsStore::DeleteSetting(FaceTexts::kSettingsApp, FaceTexts::kSettingsSection, key);
        FaceForm::Ports ports;
        // The ports stand in for dialogs, sound and clipboard. They write into said in call order,
        // so a test can compare what the form did and in what sequence; chosen and yes are the
        // answers a test sets beforehand.
        ports.openDialog = [this](const QString& folder) {
            said << "open in " + folder;
            return chosen;
        };
        ports.askYesNo = [this](const QString& question, const QString& title) {
            said << title + ":" + question;
            return yes;
        };
        ports.beep = [this] { said << "beep"; };
        ports.paste = [this](bool restore) { said << (restore ? "paste restoring" : "paste"); };
        ports.clipboardSet = [this](const QString& text) { said << "clipboard " + text; };
        form = std::make_unique<FaceForm>(folder(), ports);
    }
    QString folder() const { return dir.path() + "/"; }
    QString file() const { return folder() + "5554.txt"; }
    // ASSERT_TRUE needs a function returning void, so the loading can't hand back a result. The
    // file is written first because the form reads it during load().
    void load(const QString& text) {
        ASSERT_TRUE(put(file(), Cp932::encode(text)));
        form->load();
    }
    // The rows as "face|reading" in list order. Rows count from 1 here, so the last one is
    // rowCount() itself.
    QStringList faces() const {
        QStringList out;
        for (int row = 1; row <= form->list().rowCount(); ++row)
            out << form->list().cell(row, FaceRow::kFaceMark) + "|" + form->list().cell(row, FaceRow::kReading);
        return out;
    }

    // Declared ahead of form and so destroyed after it: the folder still stands while the form is
    // taken down.
    QTemporaryDir dir;
    std::unique_ptr<FaceForm> form;
    QStringList said;
    QString chosen;
    bool yes = true;
};

// Eight lines but six faces: the empty line and the two-field かお line are refused. にこ stands
// twice, to test equal readings in the sort, the history and the search.
const QString kFile = QStringLiteral(
    "にこ\t(^_^)\t顔文字\r\nにこ\t(*^_^*)\t顔文字\r\nあせ\t(^_^;)\t顔文字\r\n\r\nかお\tbroken\r\n"
    "なき\t(T_T)\t顔文字\r\nSmile\t:-)\t顔文字\r\nにやり\t(-_-)\t顔文字\r\n");

// The rows are sorted, but the history keeps the order of the file and names にこ once. The two
// faces read にこ stay in file order, (^_^) before (*^_^*). Loading also selects row 1 and fills the
// boxes, faceText[0] with the face and faceText[1] with the reading.
TEST_F(FaceFormTest, TheFileIsReadSortedByReadingWithItsHistory) {
    load(kFile);
    EXPECT_EQ(faces(), QStringList({":-)|Smile", "(^_^;)|あせ", "(T_T)|なき", "(^_^)|にこ", "(*^_^*)|にこ", "(-_-)|にやり"}));
    EXPECT_EQ(form->findHistory, QStringList({"にこ", "あせ", "なき", "Smile", "にやり"}));
    EXPECT_EQ(form->list().columnText(1), "顔文字【ﾀﾞﾌﾞﾙｸﾘｯｸするとﾆｺﾆｺﾏｰｸがある場所に顔文字がｺﾋﾟｰされます】");
    EXPECT_EQ(form->list().columnText(2), "呼び名");
    EXPECT_EQ(form->selectedRow(), 1);
    EXPECT_EQ(form->faceText[0], ":-)");
    EXPECT_EQ(form->faceText[1], "Smile");
    EXPECT_EQ(form->list().viewMode(), FaceForm::kFacesAlone);

    // A hit on row 5, then another reading: the title shows where the search stands.
    form->findText = "にこ";
    // This search starts at the top and stops at row 4, the first にこ; findClick then goes on from
    // there to row 5.
    form->FindTextChk(true);
    form->findClick();
    EXPECT_EQ(form->listTag, "5");
    form->LVFaceRead(file());
    EXPECT_EQ(form->list().columnText(1), "顔文字【5】");
}

// The list is written in row order, so Smile, the seventh line of kFile, now comes first. Reading
// the file again must leave that order alone, the two にこ included.
TEST_F(FaceFormTest, AWrittenFileReadsBackToTheSameRows) {
    load(kFile);
    const QStringList before = faces();
    ASSERT_TRUE(form->LVFaceWrite(file()));
    EXPECT_TRUE(get(file()).startsWith(Cp932::encode(QStringLiteral("Smile\t:-)\t顔文字\r\nあせ\t(^_^;)\t顔文字\r\n"))));
    form->LVFaceRead(file());
    EXPECT_EQ(faces(), before);
}

TEST_F(FaceFormTest, AMissingFileLoadsNothingAndLaterSavesGoToIt) {
    // A file of the family's own choosing that is gone: no starter is made there.
    const QString own = folder() + "own.txt";
    // Has to be saved before load(), which takes the file's path from this setting.
    SettingsStore::SaveSetting(FaceTexts::kSettingsApp, FaceTexts::kSettingsSection, FaceTexts::kFileNameKey, own);
    form->load();
    EXPECT_EQ(form->list().rowCount(), 0);
    EXPECT_EQ(form->list().columnCount(), 0);
    EXPECT_FALSE(QFile::exists(own));
    // With the setting gone, the next load falls back to 5554.txt in the form's folder.
    SettingsStore::DeleteSetting(FaceTexts::kSettingsApp, FaceTexts::kSettingsSection, FaceTexts::kFileNameKey);
    load(kFile);
    chosen = folder() + "other.txt";
    // The chosen file doesn't exist, so the six rows stay, yet it becomes the file for later
    // saves.
    form->openClick();
    EXPECT_EQ(said, QStringList({"open in " + folder()}));
    EXPECT_EQ(form->list().rowCount(), 6) << "the list stays as it was";
    form->faceText[0] = "(o_o)";
    form->faceText[1] = "びっくり";
    form->registClick();
    // Registering appends a single line and doesn't write out the list, so the new file holds just
    // this face.
    EXPECT_EQ(get(folder() + "other.txt"), Cp932::encode(QStringLiteral("びっくり\t(o_o)\t顔文字\r\n")));
    EXPECT_EQ(get(file()), Cp932::encode(kFile));
}

// A new family's default face file starts with the station's faces; whatever
// already stands there (the family's own file, even an empty one, or a link)
// is never replaced.
TEST_F(FaceFormTest, TheDefaultFaceFileStartsWithTheStarterFacesAndNeverReplacesOne) {
    struct Case {
        const char* name;
        std::function<void()> before;
        QByteArray expected;
    };
    const QByteArray starter = Cp932::encode(StarterFaces::Text());
    const QByteArray own = Cp932::encode(QStringLiteral("にこ\t(^_^)\t顔文字\r\n"));
    const Case cases[] = {
        {"none yet", [] {}, starter},
        {"the family's own", [&] { ASSERT_TRUE(put(file(), own)); }, own},
        {"an empty one", [&] { ASSERT_TRUE(put(file(), "")); }, ""},
        {"a link to the family's", [&] {
             ASSERT_TRUE(put(folder() + "mine.txt", own));
             ASSERT_TRUE(QFile::link(folder() + "mine.txt", file()));
         }, own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a link takes away the link and not its target, so each case starts with nothing
        // at the default path.
        QFile::remove(file());
        c.before();
        form->load();
        // get() follows the link, so the last case compares the content of mine.txt.
        EXPECT_EQ(get(file()), c.expected);
    }
    // The starter reads back as the faces it holds, sorted by their readings.
    QFile::remove(file());
    form->load();
    EXPECT_EQ(Cp932::decode(starter), StarterFaces::Text()) << "every face has a Shift-JIS form";
    // One row for each line end: no starter line is refused by the reader.
    EXPECT_EQ(form->list().rowCount(), StarterFaces::Text().count("\r\n"));
    EXPECT_EQ(form->list().cell(1, FaceRow::kReading), "あせ");
    EXPECT_TRUE(form->findHistory.contains("にこ"));
}

TEST_F(FaceFormTest, RegisteringAndDeleting) {
    load(kFile);
    const QByteArray original = get(file());
    struct Case {
        const char* name;
        const char* face;
        const char* reading;
        bool regist;        // else delete
        QByteArray appended;  // to the file, or the file's new start for a delete
        int rows;
        QStringList said;
    };
    // The cases build on one another, so their order matters: 6 rows, then 7 with びっくり, then 8
    // with the empty row. In the second case the pattern is the list's own (*^_^*), whose two
    // stars each match the "xx" of the typed face.
    const Case cases[] = {
        {"already there: nothing", "(^_^)", "にこ", true, "", 6, {}},
        {"a pattern in the list finds a plain face", "(xx^_^xx)", "にこ", true, "", 6, {}},
        {"blanks around do not count", "  (T_T) ", "なき ", true, "", 6, {}},
        {"a new face", "(o_o)", "びっくり", true, Cp932::encode(QStringLiteral("びっくり\t(o_o)\t顔文字\r\n")), 7, {}},
        {"both boxes empty add an empty row", "", "", true, Cp932::encode(QStringLiteral("\t\t顔文字\r\n")), 8, {}},
        {"delete a face that is not there", "(x_x)", "ばたん", false, "", 8, {"beep"}},
    };
    QByteArray expected = original;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        said.clear();
        form->faceText[0] = QString::fromUtf8(c.face);
        form->faceText[1] = QString::fromUtf8(c.reading);
        c.regist ? form->registClick() : form->delClick();
        // Registering leaves the earlier bytes alone, the refused lines of kFile included, so the
        // expected file is the original plus the lines added so far.
        expected += c.appended;
        EXPECT_EQ(get(file()), expected);
        EXPECT_EQ(form->list().rowCount(), c.rows);
        EXPECT_EQ(said, c.said);
        // A new face is selected where the sort put it.
        if (!c.appended.isEmpty()) {
            EXPECT_EQ(form->list().cell(form->selectedRow(), FaceRow::kFaceMark), QString::fromUtf8(c.face));
        }
    }
    // The delete goes by the pair in the boxes, and the last case left (x_x) there.
    form->faceText[0] = "(o_o)";
    form->faceText[1] = "びっくり";

    // A delete asks first; No keeps it, Yes rewrites the file from the list.
    yes = false;
    form->delClick();
    EXPECT_EQ(said.last(), "削除確認:[(o_o)]を削除しますか？");
    EXPECT_EQ(form->list().rowCount(), 8);
    yes = true;
    form->delClick();
    EXPECT_EQ(form->list().rowCount(), 7);
    const QString written = Cp932::decode(get(file()));
    EXPECT_FALSE(written.contains("(o_o)"));
    // Eight rows less one. The rewrite comes from the list, so the empty line and the かお line of
    // the original are gone as well; the row with the empty reading sorts first.
    EXPECT_EQ(written.count("\r\n"), 7);
    EXPECT_TRUE(written.startsWith("\t\t顔文字\r\nSmile\t:-)\t顔文字\r\n")) << written.toStdString();
}

// A face file that cannot be written (here a full disk) is told once with
// its cause, as the station's tables are: the face stays on screen, and the
// family knows it will not be there after a restart.
TEST_F(FaceFormTest, AFaceFileThatCannotBeWrittenIsToldOnceWithItsCause) {
    kivotest::SmallDisk disk;
    if (!disk.skip().isEmpty()) GTEST_SKIP() << disk.skip().toStdString();
    // Static, so the lambda can use it without a capture. It is cleared because it would keep its
    // content if the test ran again in the same process.
    static QStringList told;
    told.clear();
    InstallFileFailureTeller([](const QString& text) { told << text; });
    // The file fills a page of the disk, so that a new line needs another.
    const QString path = disk.file(QStringLiteral("5554.txt"));
    QByteArray bytes = Cp932::encode(kFile);
    // Padding and line end bring the file to exactly 4096 bytes. The line of x has no TAB and is
    // refused, so the list still has six rows.
    bytes += QByteArray(4096 - bytes.size() - 2, 'x') + "\r\n";
    ASSERT_TRUE(put(path, bytes));
    SettingsStore::SaveSetting(FaceTexts::kSettingsApp, FaceTexts::kSettingsSection, FaceTexts::kFileNameKey, path);
    form->load();
    ASSERT_EQ(form->list().rowCount(), 6);
    ASSERT_TRUE(disk.fill());

    form->faceText[0] = "(o_o)";
    form->faceText[1] = "びっくり";
    // The append fails but the row is added, giving 7. The delete below then fails to rewrite the
    // file and still takes its row out, giving 6.
    form->registClick();
    EXPECT_EQ(form->list().rowCount(), 7);
    form->faceText[0] = "(T_T)";
    form->faceText[1] = "なき";
    form->delClick();
    EXPECT_EQ(form->list().rowCount(), 6);
    InstallFileFailureTeller(nullptr);
    // Neither the failed append nor the failed rewrite may harm the old content. Two writes
    // failed, yet one message is expected.
    EXPECT_EQ(get(path), bytes);
    EXPECT_EQ(told, QStringList({FaceTexts::kFaceFileNotSaved + path + QStringLiteral("（ディスクがいっぱいです）")}));
}

TEST_F(FaceFormTest, TheSearchGoesOnFromTheLastHitAndWraps) {
    load(kFile);
    // Rows: 1 Smile, 2 あせ, 3 なき, 4 にこ, 5 にこ, 6 にやり.
    struct Case {
        const char* name;
        const char* text;
        const char* tag;  // before the search
        int hit;
    };
    // The tag is the row of the last hit, and the search starts behind it. "に*" from 4 finds 5,
    // and from 6 it wraps to 4. The tagged row itself comes last: "SMI" from 1 goes right round
    // and finds row 1 again. A tag that is no number, or lies beyond the six rows, starts at the
    // top.
    const Case cases[] = {
        {"empty text: the next row", "", "3", 4},
        {"empty text: from the last back to the first", "", "6", 1},
        {"the hint counts as no hit yet", "", "ﾀﾞﾌﾞﾙｸﾘｯｸ", 1},
        {"a wildcard for readings that begin with に", "に*", "0", 4},
        {"the wildcard goes on from the hit", "に*", "4", 5},
        {"and wraps", "に*", "6", 4},
        {"a lone bracket is a text to contain", "[", "0", 0},
        {"capitals find small letters by containment", "SMI", "1", 1},
        {"a whole-pattern match, exact case", "Smil?", "3", 1},
        {"a tag beyond the rows starts at the top", "なき", "40", 3},
        {"no hit", "ぞう", "2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->listTag = QString::fromUtf8(c.tag);
        form->faceText[0] = "box";
        EXPECT_EQ(form->FindFace(QString::fromUtf8(c.text)), c.hit);
        // A miss returns 0 and leaves the tag alone, so the next search starts from the same
        // place.
        EXPECT_EQ(form->listTag, c.hit ? QString::number(c.hit) : QString::fromUtf8(c.tag));
        if (c.hit) {
            EXPECT_EQ(form->selectedRow(), c.hit);
        }
        EXPECT_EQ(form->faceText[0], "box") << "a hit leaves the boxes";
    }
    // FIND goes on; a chosen history entry starts at the top; a new text joins the history's top.
    form->findText = "にこ";
    form->listTag = "4";
    form->findClick();
    EXPECT_EQ(form->listTag, "5");
    form->FindTextChk(true);
    EXPECT_EQ(form->listTag, "4");
    EXPECT_EQ(form->findHistory.first(), "にこ");
    form->findText = "Smi";
    form->FindTextChk(false);
    EXPECT_EQ(form->findHistory.first(), "Smi");
    EXPECT_EQ(form->listTag, "1");
}

TEST_F(FaceFormTest, SettingsAreKeptAtClosingAndTheChannelEndsOnQ) {
    load(kFile);
    EXPECT_EQ(form->ListFontSize, 9);
    EXPECT_TRUE(form->fontSizeSet("12"));
    // Refused sizes leave the 12 in place, as the value saved by unload() shows.
    EXPECT_FALSE(form->fontSizeSet("big"));
    EXPECT_FALSE(form->fontSizeSet("0"));
    form->setViewMode(FaceForm::kFacesAndReadings);
    form->unload();
    const auto saved = [](const QString& key) {
        return SettingsStore::GetSetting(FaceTexts::kSettingsApp, FaceTexts::kSettingsSection, key);
    };
    EXPECT_EQ(saved(FaceTexts::kFontSizeKey), "12");
    EXPECT_EQ(saved(FaceTexts::kViewModeKey), "3");
    EXPECT_EQ(saved(FaceTexts::kFileNameKey), file());

    struct Case {
        const char* line;
        bool closes;
    };
    for (const Case& c : {Case{"Q", true}, Case{" Quit ", true}, Case{"Active", false}, Case{"", false}, Case{"q", false}}) {
        SCOPED_TRACE(c.line);
        // A new form for each line, so that a QuitByMain set by one line can't pass for the answer
        // to the next.
        FaceForm fresh(folder(), {});
        EXPECT_EQ(fresh.lineArrived(c.line), c.closes);
        EXPECT_EQ(fresh.QuitByMain, c.closes);
    }
    // COPY puts the face on the clipboard and pastes without restoring.
    said.clear();
    form->copyClick();
    // The clipboard must be filled before the paste that uses it. The face is the one that loading
    // put in the box from row 1.
    EXPECT_EQ(said, QStringList({"clipboard :-)", "paste"}));
}

TEST(FaceImagesTest, AMissingListIsMadeWithTheNineDefaults) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    ASSERT_TRUE(QDir().mkpath(folder + "画像"));
    ASSERT_TRUE(put(folder + "画像/Find.bmp", "BM"));
    // Of the nine defaults, the one whose picture file exists in 画像 is returned, while the list
    // written to FaceImage.ini names all nine. Two bytes are enough for Find.bmp to count.
    const QList<ImageListLine> pictures = FaceImages::FaceImageListSet(folder);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].first, "FIND");
    EXPECT_EQ(Cp932::decode(get(folder + "FaceImage.ini")),
              "\"EDIT\",\"Exe.bmp\"\r\n\"COPY\",\"Camera.bmp\"\r\n\"FIND\",\"Find.bmp\"\r\n\"LARGE\",\"Vw-lrgic.bmp\"\r\n"
              "\"LIST\",\"Vw-List.bmp\"\r\n\"DETAIL\",\"Vw-dtls.bmp\"\r\n\"SAVE\",\"Disk04.ico\"\r\n"
              "\"DEL\",\"Delete.bmp\"\r\n\"OPEN\",\"Openfold.ico\"\r\n");
}

}  // namespace
