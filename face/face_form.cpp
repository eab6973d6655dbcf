/*
 * Keeps a sorted table of faces and readings in step with a text file and serves the picker's
 * clicks on it. Loading takes the settings first, then fills the table, the find history and the
 * two boxes. Registering and deleting work on the texts in the boxes, not on the selected row, and
 * change the table before the file. Searching remembers its last hit in listTag, which also holds
 * the hint at the start. Row numbers hold only until the next sort, so a row is looked up again
 * after one.
 */
#include "face/face_form.h"

#include "face/face_lines.h"
#include "face/face_texts.h"
#include "face/starter_faces.h"
#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/files/base_paths.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/rows/face_row.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/wildcard_match.h"
#include "platform/cp932.h"
#include "platform/my_file_data.h"
#include "companion/popup_routines.h"

#include <vector>

namespace {

QString setting(const QString& key, const QString& fallback) {
    return SettingsStore::GetSetting(FaceTexts::kSettingsApp, FaceTexts::kSettingsSection, key, fallback);
}

int numberSetting(const QString& key, int fallback) {
    return static_cast<int>(
        SettingsStore::GetNumberSetting(FaceTexts::kSettingsApp, FaceTexts::kSettingsSection, key, fallback));
}

// The boxes' texts as registering and deleting compare them: without
// leading and trailing blanks.
QString blanksTrimmed(const QString& text) {
    // Only the plain space is cut; tabs and full-width blanks stay. For "  ab " first stops at 2
    // and last at 4, giving "ab"; a text of blanks gives an empty one.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ') ++first;
    while (last > first && text.at(last - 1) == u' ') --last;
    return text.mid(first, last - first);
}

}  // namespace

// faceFolder is declared before programFolder_ and so is initialized first; it must take the
// argument, not the member.
FaceForm::FaceForm(const QString& programFolder, Ports ports, QObject* parent)
    : QObject(parent), faceFolder(programFolder), programFolder_(programFolder), ports_(std::move(ports)) {
    listTag = FaceTexts::kListHint;
    faceText[0] = FaceTexts::kFaceBoxStart;
    faceText[1] = FaceTexts::kReadingBoxStart;
}

void FaceForm::load() {
    QuitByMain = false;
    ListViewMode = numberSetting(FaceTexts::kViewModeKey, kFacesAlone);
    // Saved values can be anything, so an unknown mode falls back to the faces alone, and a size
    // outside 1 to 72 to 9, the same range fontSizeSet accepts.
    if (ListViewMode != kFacesAlone && ListViewMode != kFacesAndReadings) ListViewMode = kFacesAlone;
    ListFontSize = numberSetting(FaceTexts::kFontSizeKey, 9);
    if (ListFontSize < 1 || ListFontSize > 72) ListFontSize = 9;
    // Set before the file is read, because LVFaceRead puts back the mode it finds.
    list_.setViewMode(ListViewMode);
    FaceFileName = setting(FaceTexts::kFileNameKey, programFolder_ + FaceTexts::kFaceFile);
    if (!FaceFileName.isEmpty()) faceFolder = BaseModule::PathFolderGet(FaceFileName);
    // A new family starts with the station's faces, in the default file only.
    if (FaceFileName == programFolder_ + FaceTexts::kFaceFile) {
        const WriteResult starter = StarterFaces::WriteWhenMissing(FaceFileName);
        TellSaveOutcome(FaceFileName, FaceTexts::kStarterNotWritten, starter.error());
    }
    LVFaceRead(FaceFileName);
    emit changed();
}

void FaceForm::unload() {
    const auto save = [](const QString& key, const QString& value) {
        SettingsStore::SaveSetting(FaceTexts::kSettingsApp, FaceTexts::kSettingsSection, key, value);
    };
    save(FaceTexts::kViewModeKey, QString::number(ListViewMode));
    save(FaceTexts::kFontSizeKey, QString::number(ListFontSize));
    save(FaceTexts::kFileNameKey, FaceFileName);
}

// A missing file leaves the table, the boxes and the history as they are. Otherwise the list is
// hidden while it is filled, and shown again in its former view mode.
void FaceForm::LVFaceRead(const QString& path) {
    if (!BaseModule::FileExists(path)) return;
    list_.setVisible(false);
    const int view = list_.viewMode();
    list_.setViewMode(kFacesAndReadings);
    findHistory.clear();
    AllDEF::SetTableColumns(TableKinds::kFace, list_);
    // Column titles are numbered one above the cell index, hence the + 1. The title carries
    // listTag, which is the hint or, after a search, a row number.
    list_.setColumnText(FaceRow::kFaceMark + 1, list_.columnText(FaceRow::kFaceMark + 1) + FaceTexts::kTitleOpen +
                                                    listTag + FaceTexts::kTitleClose);
    QString text;
    if (BaseModule::MyFileRead(path, text)) {
        std::vector<TableRow> rows;
        QString lastReading;
        FaceLines::FaceEntry entry;
        // Lines part at CR LF only, and those without three fields are skipped.
        for (QStringView line : QStringView(text).split(u"\r\n", Qt::SkipEmptyParts)) {
            if (!FaceLines::LineRead(line.toString(), entry)) continue;
            // Only neighbouring repeats are dropped: the readings a, a, b, a give the history a,
            // b, a. An empty reading on the first line is not entered, as lastReading starts
            // empty.
            if (entry.reading != lastReading) {
                findHistory.append(entry.reading);
                lastReading = entry.reading;
            }
            TableRow row;
            // The table holds the face first, the reverse of the file's line.
            row.appendCell(entry.face);
            row.appendCell(entry.reading);
            rows.push_back(std::move(row));
        }
        list_.appendRows(std::move(rows));
        list_.autoSizeColumn(FaceRow::kFaceMark + 1);
        list_.autoSizeColumn(FaceRow::kReading + 1);
        LVBaseModule::SortTable(-1, list_, FaceRow::kReading, 0);
    }
    list_.setViewMode(view);
    list_.setVisible(true);
    if (list_.rowCount() > 0) {
        selectOnly(1);
        listClick();
    }
    emit changed();
}

// Writes the rows in the order they have on screen, so a sort by the user reaches the file with
// the next deletion.
bool FaceForm::LVFaceWrite(const QString& path) const {
    QString text;
    for (int row = 1; row <= list_.rowCount(); ++row)
        text += FaceLines::LineMake(list_.cell(row, FaceRow::kFaceMark), list_.cell(row, FaceRow::kReading));
    const QByteArray bytes = Cp932::encode(text);
    return saveTold(path, PutMyFileData(path, bytes.constData(), bytes.size()).error());
}

// Adds the line at the end of the file, whatever the row's place in the list. A row out of range
// returns false without a message.
bool FaceForm::LVFaceAppend(int row, const QString& path) const {
    if (row < 1 || row > list_.rowCount()) return false;
    const QString line = FaceLines::LineMake(list_.cell(row, FaceRow::kFaceMark), list_.cell(row, FaceRow::kReading));
    const QByteArray bytes = Cp932::encode(line);
    return saveTold(path, AppendMyFileData(path, bytes.constData(), bytes.size()).error());
}

bool FaceForm::saveTold(const QString& path, int error) {
    // The list on screen keeps the change; the family must know the file
    // does not, as with every table the station fails to save.
    return TellSaveOutcome(path, FaceTexts::kFaceFileNotSaved, error);
}

// The text is tried as a wildcard pattern, then as a part of the reading in any case. So "niko"
// finds "nikoniko", a malformed pattern can still match literally, and an empty text matches every
// reading.
bool FaceForm::FaceMatchChk(const QString& reading, const QString& text) {
    bool malformed = false;
    if (AllDEF::WildcardMatch(reading, text, &malformed)) return true;
    return reading.contains(text, Qt::CaseInsensitive);
}

// Starts below the last hit and goes round once, trying the hit itself last: with 5 rows and tag
// "3" the order is 4, 5, 1, 2, 3. The hint is no number and counts as 0, so the first search
// begins at row 1. Without a match the tag and the selection stay.
int FaceForm::FindFace(const QString& text) {
    const int n = list_.rowCount();
    if (n == 0) return 0;
    bool number = false;
    int row = listTag.toInt(&number);
    row = (number ? row : 0) + 1;
    // The last hit may have been the bottom row, or lie beyond the end of a shorter list read
    // since.
    if (row > n || row < 1) row = 1;
    for (int tried = 0; tried < n; ++tried) {
        if (FaceMatchChk(list_.cell(row, FaceRow::kReading), text)) {
            selectOnly(row);
            list_.requestFocus();
            listTag = QString::number(row);
            emit changed();
            return row;
        }
        row = row == n ? 1 : row + 1;
    }
    return 0;
}

void FaceForm::FindTextChk(bool restart) {
    if (!findHistory.contains(findText)) findHistory.prepend(findText);
    // Tag 0 makes FindFace begin at row 1; without restart it goes on below the last hit.
    if (restart) listTag = QStringLiteral("0");
    emit changed();
    FindFace(findText);
}

void FaceForm::openClick() {
    const QString path = ports_.openDialog(faceFolder);
    if (path.isEmpty()) return;
    // Registering and deleting write to this file from now on.
    FaceFileName = path;
    LVFaceRead(FaceFileName);
}

void FaceForm::copyClick() {
    ports_.clipboardSet(faceText[0]);
    // Without restoring, so the face stays on the clipboard after the paste; a double click
    // restores what was there.
    ports_.paste(false);
}

void FaceForm::setViewMode(int mode) {
    ListViewMode = mode == kFacesAndReadings ? kFacesAndReadings : kFacesAlone;
    list_.setViewMode(ListViewMode);
    emit changed();
}

int FaceForm::selectedRow() const {
    for (int row = 1; row <= list_.rowCount(); ++row)
        if (list_.isSelected(row)) return row;
    return 0;
}

void FaceForm::listClick() {
    const int row = selectedRow();
    // With nothing selected the boxes keep what was typed.
    if (row == 0) return;
    faceText[0] = list_.cell(row, FaceRow::kFaceMark);
    faceText[1] = list_.cell(row, FaceRow::kReading);
    emit changed();
}

void FaceForm::listDoubleClick() { ports_.paste(true); }

void FaceForm::columnClick(int column) { LVBaseModule::SortAndFitColumn(column, list_); }

// Both texts must match in the same row, so one face may be listed under several readings. 0 means
// no such row.
int FaceForm::findPair(const QString& face, const QString& reading) const {
    return LVBaseModule::FindRowMulti(list_, 1, {FaceRow::kFaceMark, face, FaceRow::kReading, reading});
}

void FaceForm::registClick() {
    const QString face = blanksTrimmed(faceText[0]);
    const QString reading = blanksTrimmed(faceText[1]);
    if (findPair(face, reading) != 0) return;
    // A list that was never read has no columns yet.
    if (list_.columnCount() == 0) AllDEF::SetTableColumns(TableKinds::kFace, list_);
    const int row = list_.addRow(face);
    list_.setCell(row, FaceRow::kReading, reading);
    // The file comes before the sort, while row still points to the new entry. Sorting may move
    // it, say from 41 to 7, so the selection below finds it again by its texts.
    LVFaceAppend(row, FaceFileName);
    LVBaseModule::SortTable(-1, list_, FaceRow::kReading, 0);
    selectOnly(findPair(face, reading));
    emit changed();
}

void FaceForm::delClick() {
    const QString face = blanksTrimmed(faceText[0]);
    const QString reading = blanksTrimmed(faceText[1]);
    const int row = findPair(face, reading);
    if (row == 0) {
        ports_.beep();
        return;
    }
    if (!ports_.askYesNo(FaceTexts::kDeleteQuestionHead + face + FaceTexts::kDeleteQuestionTail,
                         FaceTexts::kDeleteTitle))
        return;
    list_.removeRow(row);
    // A line inside the file cannot be cut out by appending, so all rows are written. The boxes
    // keep the deleted pair, and registering can bring it back.
    LVFaceWrite(FaceFileName);
    emit changed();
}

bool FaceForm::fontSizeSet(const QString& text) {
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    // A refused text leaves the current size unchanged.
    if (!ok || size < 1 || size > 72) return false;
    ListFontSize = size;
    emit changed();
    return true;
}

bool FaceForm::lineArrived(const QString& line) {
    const QString trimmed = line.trimmed();
    // Only the first letter after the blanks counts, and it must be a capital: "Quit" closes the
    // picker, "quit" does not.
    if (trimmed.isEmpty() || trimmed.at(0) != u'Q') return false;
    QuitByMain = true;
    return true;
}

void FaceForm::selectOnly(int row) {
    // A single-selection list: the row chosen is the only one.
    for (int other = 1; other <= list_.rowCount(); ++other)
        if (other != row && list_.isSelected(other)) list_.setSelected(other, false);
    PopUpModule::SelectRow(list_, row, 1);
}
