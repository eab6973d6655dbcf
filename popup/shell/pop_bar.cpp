// The pop-up window's tool bar, its picture file and the status-bar digest.
#include "foundation/files/base_file_data.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/table_store.h"
#include "foundation/tables/table_texts.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "popup/popup_texts.h"
#include "popup/shell/pop_form.h"

#include <QFileInfo>

using namespace PopUpTexts;

namespace {

constexpr int kIconView = 0;
constexpr int kListView = 2;
constexpr int kReportView = 3;

// Key and picture file pairs written to the picture list file when the program folder has none.
// The keys tie a picture to a tool bar button, so they must keep matching the button pictures.
const QList<ImageListLine>& ButtomImageDefaults() {
    static const QList<ImageListLine> lines = {
        {QStringLiteral("FRONT"), QStringLiteral("Front.bmp")},    {QStringLiteral("BACK"), QStringLiteral("Back.bmp")},
        {QStringLiteral("END"), QStringLiteral("Discnet.bmp")},    {QStringLiteral("SET"), QStringLiteral("Exe.bmp")},
        {QStringLiteral("ICON"), QStringLiteral("Vw-lrgic.bmp")},  {QStringLiteral("LIST"), QStringLiteral("Vw-List.bmp")},
        {QStringLiteral("DETAIL"), QStringLiteral("Vw-dtls.bmp")}, {QStringLiteral("MAILRECV"), QStringLiteral("Mail19a.ico")},
        {QStringLiteral("MAILSEND"), QStringLiteral("Mail16a.ico")}, {QStringLiteral("REFLESH"), QStringLiteral("Files10.ico")},
    };
    return lines;
}

}  // namespace

// The default list is written only when the file is missing, so an edited list survives later
// starts. Returned are just the pairs whose picture exists in the picture folder; an unreadable
// list gives no pairs.
QList<QPair<QString, QString>> PopForm::ButtomImageListSet(const QString& programFolder) {
    const QString listFile = programFolder + kImageFile;
    if (!QFileInfo::exists(listFile))
        WriteFileTold(listFile, AllDEF::ImageListFileBytes(ButtomImageDefaults()), QString::fromUtf16(TableTexts::kNotSaved));
    QList<QPair<QString, QString>> pictures;
    QByteArray bytes;
    if (!BaseModule::MyFileRead(listFile, bytes)) return pictures;
    for (const ImageListLine& line : AllDEF::ImageListFileRead(bytes)) {
        // The pictures the user keeps in the program folder, else the station's.
        const QString path = PictureFolder() + line.second;
        if (!line.second.isEmpty() && QFileInfo(path).isFile()) pictures.append({line.first, path});
    }
    return pictures;
}

// The order matters: ToolbarClick takes positions counted from 1 with separators included, and
// GetToolBarNo has the place of the view buttons built in (icon 9, list 10, detail 11). An entry
// added before them shifts those numbers.
void PopForm::ToolBarSet() {
    buttons_ = {
        {kKeyTopBack, ToolStyle::Plain, kTipFront, kPicFront},
        {QString(), ToolStyle::Separator, QString(), QString()},
        {kKeyMailRecv, ToolStyle::Plain, kTipRecv, kKeyMailRecv},
        {kKeyMailSend, ToolStyle::Plain, kTipSend, kKeyMailSend},
        {QString(), ToolStyle::Separator, QString(), QString()},
        {kKeyReflesh, ToolStyle::Plain, kTipReflesh, kKeyReflesh},
        {kKeySet, ToolStyle::Plain, kTipSet, kKeySet},
        {QString(), ToolStyle::Separator, QString(), QString()},
        {kKeyIcon, ToolStyle::Group, kTipIcon, kKeyIcon},
        {kKeyList, ToolStyle::Group, kTipList, kKeyList},
        {kKeyDetail, ToolStyle::Group, kTipDetail, kKeyDetail},
        {QString(), ToolStyle::Separator, QString(), QString()},
        {kKeyEnd, ToolStyle::Plain, kTipEnd, kKeyEnd},
    };
}

// Positions count from 1, so 0 is free to mean "no such key"; callers subtract 1 to reach
// buttons_.
int PopForm::buttonIndex(const QString& key) const {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].key == key) return int(i) + 1;
    return 0;
}

// View style 3 gives button 11, style 2 gives 10, and every other style falls back to the icon
// button, 9.
int PopForm::GetToolBarNo(int viewStyle) {
    // The buttons' indexes as ToolBarSet makes them.
    constexpr int kIconButton = 9;
    if (viewStyle == kReportView) return kIconButton + 2;
    if (viewStyle == kListView) return kIconButton + 1;
    return kIconButton;
}

// A button is pressed and disabled together while its transfer runs, so it can't be clicked a
// second time before the end word arrives.
void PopForm::buttonStateSet(const QString& key, bool busy) {
    const int index = buttonIndex(key);
    if (index == 0) return;
    buttons_[size_t(index - 1)].pressed = busy;
    buttons_[size_t(index - 1)].enabled = !busy;
    emit changed();
}

void PopForm::topBackToggle() {
    // Needs the buttons ToolBarSet made: with the key missing, buttonIndex gives 0 and the index
    // here would be out of range.
    Button& button = buttons_[size_t(buttonIndex(kKeyTopBack) - 1)];
    if (TopMost == 1) {
        TopMost = 0;
        button.picture = kPicFront;
        button.tip = kTipFront;
    } else {
        TopMost = 1;
        button.picture = kPicBack;
        button.tip = kTipBack;
    }
    if (ports_.topMost) ports_.topMost(TopMost == 1);
    emit changed();
}

void PopForm::ToolbarClick(int index) {
    if (index < 1 || index > int(buttons_.size())) return;
    const QString key = buttons_[size_t(index - 1)].key;
    // Shift held during the click turns the column and view buttons to the spam list; the other
    // buttons ignore it.
    const bool spam = ports_.shiftPressed && ports_.shiftPressed();
    Table& target = spam ? MeiWakuList : PopUpList;
    if (key == kKeyTopBack) {
        topBackToggle();
    } else if (key == kKeyMailRecv) {
        CommandSend({kRecv});
    } else if (key == kKeyMailSend) {
        CommandSend({kSend});
    } else if (key == kKeySet) {
        const int kind = spam ? 16 : 3;
        if (ports_.columnChooser) ports_.columnChooser(kind);
        // Read only after the chooser has returned, so that a choice stored by columnsChosen in
        // the meantime is the one applied.
        QString visibility = columnText(kind);
        LVBaseModule::ColumnViewSet(visibility, spam ? spamOrder_ : mailOrder_, target, 1);
        emit changed();
    } else if (key == kKeyIcon || key == kKeyList || key == kKeyDetail) {
        target.setViewMode(key == kKeyIcon ? kIconView : key == kKeyList ? kListView : kReportView);
        emit changed();
    } else if (key == kKeyEnd) {
        Unload();
    } else if (key == kKeyReflesh) {
        // Waiting events get one turn before the reload occupies the thread.
        EventWait::pumpOnce();
        ListLoad();
    }
}

// Gives 0 and leaves text alone when the file is missing, otherwise -1. The blanks added at the
// end let the last characters scroll out of the panel; a negative count adds none.
int PopForm::DigestFileRead(const QString& path, QString& text, int padChars) {
    QByteArray bytes;
    if (!QFileInfo(path).isFile()) return 0;
    BaseModule::MyFileRead(path, bytes);
    text = Cp932::decode(bytes) + QString(qMax(padChars, 0), QLatin1Char(' '));
    return -1;
}

void PopForm::DigestStart(const QString& textFile) {
    if (DigestFileRead(textFile, DigestText, DigestChars) == 0) return;
    // The length includes the padding: 100 characters with a panel of 40 give 140. From position
    // 101 on the panel shows only blanks, and the scroll ends at 140.
    DigestLen = int(DigestText.size());
    Panel1 = DigestText.left(qMin(DigestChars, DigestLen));
    DigestPos = 1;
    scrollInterval_ = kScrollMs;
    scrollTimer_.start(scrollInterval_);
    emit changed();
}

// With length and position both 0, a scroll still running takes the end branch at its next tick
// and leaves the panel empty.
void PopForm::DigestClear() {
    DigestLen = DigestPos = 0;
    DigestText.clear();
    MailListTip.clear();
}

void PopForm::ScrollTimerTick() {
    // The pump below can deliver events while a tick is still at work; the flag keeps a second
    // tick out. An interval of 0 marks a finished scroll.
    if (DigestBusy || scrollInterval_ == 0) return;
    DigestBusy = true;
    // Stopped during the work and started again only when text remains, so the timer doesn't go on
    // firing after the last step.
    scrollTimer_.stop();
    if (DigestPos < DigestLen) {
        Panel1 = DigestText.mid(DigestPos - 1, qMin(DigestChars, DigestLen - DigestPos));
        DigestPos += kScrollStep;
        scrollTimer_.start(scrollInterval_);
    } else {
        scrollInterval_ = 0;
        Panel1.clear();
        emit changed();
        // Lets the window draw the empty panel first; then the whole digest stays there, without
        // its padding.
        EventWait::pumpOnce();
        Panel1 = DigestText.trimmed();
    }
    DigestBusy = false;
    emit changed();
}
