#include "maillib/mime/display_files.h"

#include "foundation/channel/companion_record.h"
#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/files/base_paths.h"
#include "foundation/hook_registry.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_part_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/truth.h"
#include "maillib/headers/header_fields.h"
#include "maillib/headers/header_summary.h"
#include "maillib/html/html_charset.h"
#include "maillib/html/html_still.h"
#include "maillib/html/html_plain_text.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/literal_text.h"
#include "maillib/mime/mime_scan.h"
#include "maillib/mime/mime_texts.h"
#include "maillib/mime/pane_text.h"
#include "maillib/mime/scratch_file.h"
#include "maillib/mime/work_paths.h"
#include "platform/cp932.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <limits>

namespace MailEasyOutModule {

namespace {

PartIconSetter partIconSetter = nullptr;
[[maybe_unused]] const bool displayFilesHooks =
    HookRegistry::Add("InstallPartIconSetter", [] { return partIconSetter != nullptr; });

QString text(const char16_t* literal) { return LiteralText(literal); }

bool hasViews(const MailViewRecord& view) { return view.NoUI != kTrue && view.Views != nullptr; }

bool cancelled(const MailViewRecord& view) { return view.Cancelled && view.Cancelled(); }

// Whether the source is within the record's bound, looked at before a byte of
// it is read: a plain file by its length, packed mail by the archive's and
// by what its members unpack to. A refused source's length goes into the
// record.
bool withinBound(MailViewRecord& view, bool archive) {
    if (view.MostBytes <= 0) return true;
    qint64 length = 0;
    if (archive) {
        const LzhSizes sizes = LzhSizesGet(view.SrcFile, view.MostBytes);
        length = sizes.archive > view.MostBytes ? sizes.archive : sizes.unpacked;
    } else {
        const QFileInfo info(view.SrcFile);
        length = info.isFile() ? info.size() : 0;
    }
    if (length <= view.MostBytes) return true;
    view.TooLargeBytes = length;
    return false;
}

// Whether a page kept in the work folder is the mail's page as decoded: one
// written when the showing rules still went into the page file holds the
// station's style and is made again (so is, at each open, a mail's own page
// that a station of that time sent with the style in it). A page too long
// for the HTML views is not read: it is shown as text.
bool keptPageDecoded(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || PageTooLong(path) > 0) return true;
    QByteArray page;
    return BaseModule::MyFileRead(path, page) != kTrue || !page.contains(HtmlStill::kStillStyle);
}

// Whether the text holds more than blanks and line ends (a long text is not
// copied to be trimmed).
bool hasVisibleText(QByteArrayView text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
}

// The line said before the text of a part whose charset could not be read.
QByteArray unreadNote(const MimePartRecord& part) {
    if (!part.CharsetUnread) return {};
    return Cp932::encode(part.Charset.isEmpty() ? text(MimeTexts::kCharsetUnnamed)
                                                : text(MimeTexts::kCharsetUnread).arg(part.Charset));
}

// The first 128 characters of Shift-JIS text, decoding no more than needed.
QString digestOf(QByteArrayView bytes) { return Cp932::decode(bytes.first(qMin<qsizetype>(bytes.size(), 258))).left(128); }

// The room a pane of the record has: negative for no bound.
qsizetype paneRoom(const MailViewRecord& view) { return view.MostShownChars > 0 ? view.MostShownChars : -1; }

void showSource(MailViewRecord& view, const QByteArray& mail, const QString& header) {
    if (!hasViews(view) || view.SrcViewMode == 0) return;
    if (view.SrcViewMode != 2) {
        view.Views->setSourceText(header);
        return;
    }
    bool cut = false;
    QString source = PaneText(mail, paneRoom(view), &cut);
    if (cut) source += SourceCutNote();
    view.Views->setSourceText(source);
}

// Shows the next shown text of the mail in the body view, as much of it as
// the view has room for; after a cut the view takes nothing more.
class BodyFill {
public:
    explicit BodyFill(MailViewRecord& view) : view_(view), room_(paneRoom(view)) {}

    // The text as the view is to show it; "" once the view is full.
    QString next(QByteArrayView bytes) {
        if (view_.BodyCut) return {};
        bool cut = false;
        QString text = PaneText(bytes, room_, &cut);
        if (room_ >= 0) room_ -= text.size();
        if (cut) {
            text += BodyCutNote();
            view_.BodyCut = true;
        }
        return PrefixedLines(text, view_.LinePrefix);
    }

private:
    MailViewRecord& view_;
    qsizetype room_;
};

}  // namespace

int DisplayFilesWrite(MailViewRecord& view, CompanionRecord& record, QByteArray* mailRead, ScratchFile* madeTxt) {
    // A text file there already (and not just made by the open) is appended to.
    const bool textExists = !madeTxt && QFileInfo::exists(view.TxtFile);
    view.HtmlExists = 0;
    view.HtmlLinked = 0;
    view.BodyCut = false;
    view.Digest.clear();
    const bool views = hasViews(view);
    if (view.NoUI == kTrue) view.SrcViewMode = 0;
    if (views) {
        if (view.SrcViewMode != 0) {
            view.Views->setSourceText(QString());
            view.Views->setSourceEnabled(false);
        }
        view.Views->setHeaderText(QString());
    }

    Table localParts;
    Table& parts = view.TmpList ? *view.TmpList : localParts;
    PartTableReady(parts);

    MimePartRecord part;
    part.MailFile = view.MailFile;
    part.ShowIcons = view.ShowIcons;
    part.Cancelled = view.Cancelled;

    auto fail = [&](const QString& description) {
        if (views && !description.isEmpty()) view.Views->showError(description);
        DisplayFilesDelete(view);
        return kFalse;
    };

    QString writeError;
    QByteArray mail;
    if (mailRead)
        mail = std::move(*mailRead);
    else if (!BaseModule::MyFileRead(view.MailFile, mail))
        return fail(QString());
    if (mail.size() > std::numeric_limits<std::int32_t>::max() || cancelled(view)) return fail(QString());

    QString mailHeader;
    int step = MimeScanStart(mail, part, mailHeader, false);
    // 0 for a part of a split mail (message/partial).
    const int whole = HeaderFieldsGet(mailHeader, record);
    if (views) view.Views->setHeaderText(HeaderSummaryText(record));

    ScratchFile ownTxt(view.TxtFile, view.Cancelled);
    ScratchFile& txtFile = madeTxt ? *madeTxt : ownTxt;
    if (whole == 0) {
        view.Digest = text(MimeTexts::kPartialNotice);
        if (views) {
            view.Views->clearBody();
            view.Views->insertBodyText(view.Digest);
        }
    } else {
        if (part.MultipartMode == 0) part.ContentCode = MimePartClassify(part);
        showSource(view, mail, mailHeader);
        if (views) {
            view.Views->clearBody();
            view.Views->insertBodyText(view.LinePrefix);
            view.Views->setBodyEnabled(false);
        }
        ScratchFile htmlFile(view.HtmlFile, view.Cancelled);
        // The mail's own page (and the line said before its text when its
        // charset could not be read), and whether a text part showed anything.
        QByteArray firstPage;
        QByteArray pageNote;
        bool textShown = false;
        BodyFill body(view);

        for (; part.ScanPos != -1; ++step) {
            if (views) view.Views->partDone();
            if (cancelled(view)) return fail(QString());
            const int shown = MimePartNext(mail, part, parts, step);
            if (cancelled(view)) return fail(QString());  // its text may be cut short
            if (shown == kTrue) {
                switch (part.ContentCode) {
                case McText: {
                    textShown = textShown || hasVisibleText(part.DecodedText) || part.CharsetUnread;
                    if (view.Digest.isEmpty()) view.Digest = digestOf(part.DecodedText);
                    const QByteArray shownText = unreadNote(part) + part.DecodedText;
                    if (views) view.Views->insertBodyText(body.next(shownText));
                    if (!txtFile.write(shownText, false, textExists, writeError)) return fail(writeError);
                    break;
                }
                case McRichText: {
                    textShown = textShown || hasVisibleText(part.DecodedText) || part.CharsetUnread;
                    const QByteArray shownText = unreadNote(part) + part.DecodedText;
                    if (views) view.Views->setBodyRichText(body.next(shownText));
                    if (!txtFile.write(shownText, true, textExists, writeError)) return fail(writeError);
                    break;
                }
                case McHtml:
                    if (view.HtmlExists == 0) {
                        view.HtmlExists = kTrue;
                        pageNote = unreadNote(part);
                        // The page as the mail holds it, decoded: its bytes are Shift-JIS now, so it
                        // must not go on naming the mail's charset. The rules for showing it go only
                        // into what a browser is given (PageGiven).
                        const QByteArray page =
                            Cp932::encode(HtmlCharset::ShiftJisDeclared(Cp932::decode(part.DecodedText)));
                        if (!htmlFile.write(page, true, false, writeError)) return fail(writeError);
                        firstPage = page;
                    }
                    break;
                default: break;
                }
            }
            part.DecodedText.clear();
        }
        if (cancelled(view)) return fail(QString());
        // A mail of HTML alone shows the text of its page wherever the page
        // itself is not shown (the text views, the quick view, root's views).
        if (!textShown && view.HtmlExists == kTrue) {
            const QByteArray pageText = HtmlPlainText::Of(firstPage).trimmed() + "\r\n";
            if (view.Digest.isEmpty()) view.Digest = digestOf(pageText);
            const QByteArray shownText = pageNote + pageText;
            if (views) view.Views->insertBodyText(body.next(shownText));
            if (!txtFile.write(shownText, false, textExists, writeError)) return fail(writeError);
        }
        if (parts.rowCount() > 0) {
            // The part table in the table-file form, every row kept.
            QString lines;
            for (int row = 1; row <= parts.rowCount(); ++row) TableFile::RowLine(parts, row, lines);
            ScratchFile infFile(view.InfFile);
            if (!infFile.write(Cp932::encode(lines), true, false, writeError)) return fail(writeError);
        }
        if (part.ShowIcons) PartIconsSet(parts);
    }

    txtFile.dropUnwritten();  // no text shown: no text file

    if (views) {
        view.Views->moveBodyCaretToStart();
        view.Views->setBodyEnabled(true);
        if (view.SrcViewMode != 0) {
            view.Views->moveSourceCaretToStart();
            view.Views->setSourceEnabled(true);
        }
    }
    return kTrue;
}

namespace {

// What a mail shown again from its display files needs of the mail file: the
// header, or the whole mail when its source is shown whole. A header that
// does not end in the first bytes, or whose line ends they do not show,
// takes the whole mail.
bool readMailToShow(const QString& path, bool whole, QByteArray& mail) {
    constexpr qint64 kHeadBytes = 16 * 1024;
    if (!whole && BaseModule::MyFileReadRange(path, mail, 0, kHeadBytes - 1) == kTrue) {
        if (mail.size() < kHeadBytes) return true;  // the whole file
        if (mail.contains('\r')) {
            const QByteArray lineEnd = LineEndDetect(mail).toLatin1();
            if (mail.indexOf(lineEnd + lineEnd) >= 0) return true;
        }
    }
    mail.clear();
    return BaseModule::MyFileRead(path, mail) == kTrue;
}

}  // namespace

void InstallPartIconSetter(PartIconSetter setter) { partIconSetter = setter; }

void PartIconsSet(Table& parts) {
    if (!partIconSetter) return;
    for (int row = 1; row <= parts.rowCount(); ++row) partIconSetter(parts, row, parts.cell(row, MailPartRow::kFileName));
}

QString PrefixedLines(const QString& text, const QString& prefix) {
    if (prefix.isEmpty()) return text;
    QString out = text;
    return out.replace(QStringLiteral("\r\n"), QStringLiteral("\r\n") + prefix);
}

QString MailTooLargeNotice(const MailViewRecord& view) {
    constexpr qint64 kMB = qint64(1) << 20;
    return text(MimeTexts::kMailTooLarge)
        .arg((view.TooLargeBytes + kMB - 1) / kMB)
        .arg(view.MostBytes / kMB)
        .arg(view.SrcFile);
}

int MailFileOpen(MailViewRecord& view, CompanionRecord& record) {
    const QString work = WorkFolder();
    const bool archive = BaseModule::PathExtGet(view.SrcFile).toLower() == u"lzh";
    view.TooLargeBytes = 0;
    if (!withinBound(view, archive)) return kFalse;
    QString name;
    if (archive) {
        QStringList members;
        if (!BaseModule::FileExists(view.SrcFile)) return kFalse;
        name = LzhFileListGet(0, view.SrcFile, QString(), 0, members);
        if (name.isEmpty()) return kFalse;
    } else {
        name = BaseModule::PathFileGet(view.SrcFile);
    }
    // One call answers whether the mail was opened before and, when not,
    // makes the text file to write: it is made at once, empty.
    const QString txtPath = work + name + text(MimeTexts::kTextExt);
    ScratchFile txtFile(txtPath, view.Cancelled);
    bool reuse = false;
    if (!txtFile.create()) {
        const QFileInfo txt(txtPath);
        reuse = txt.size() > 0 && keptPageDecoded(work + name + text(MimeTexts::kHtmlExt));
        if (!reuse && txt.exists()) QFile::remove(txtPath);  // an empty one is parsed again
    }

    // A plain mail file is looked at once: read when it is to be parsed, or
    // only found when its display files are there.
    QByteArray mail;
    bool mailRead = false;
    if (!archive) {
        mailRead = !reuse && BaseModule::MyFileRead(view.SrcFile, mail) == kTrue;
        if (!mailRead && !BaseModule::FileExists(view.SrcFile)) {
            txtFile.dropUnwritten();
            return kFalse;
        }
    }

    view.MailFile = archive ? work + name : view.SrcFile;
    view.TxtFile = txtPath;
    view.HtmlFile = work + name + text(MimeTexts::kHtmlExt);
    view.InfFile = work + name + text(MimeTexts::kInfExt);

    bool bodyWasEnabled = true;
    bool headerWasEnabled = true;
    const bool views = hasViews(view);
    if (views) {
        bodyWasEnabled = view.Views->bodyEnabled();
        headerWasEnabled = view.Views->headerEnabled();
        view.Views->setBodyEnabled(false);
        view.Views->setHeaderEnabled(false);
    }
    auto restore = [&] {
        if (!views) return;
        view.Views->setHeaderEnabled(headerWasEnabled);
        view.Views->setBodyEnabled(bodyWasEnabled);
    };

    int result = kTrue;
    if (reuse) {
        DisplayFilesLoad(view, record);
    } else {
        if (archive && !LzhExtract(0, view.SrcFile, work, 0, text(MimeTexts::kArchiveExt))) {
            txtFile.dropUnwritten();
            restore();
            return kFalse;
        }
        result = DisplayFilesWrite(view, record, mailRead ? &mail : nullptr, &txtFile);
    }
    restore();
    return result;
}

int DisplayFilesLoad(MailViewRecord& view, CompanionRecord& record) {
    view.Digest.clear();
    view.BodyCut = false;
    const bool views = hasViews(view);
    if (views) {
        QByteArray mail;
        if (!readMailToShow(view.MailFile, view.SrcViewMode == 2, mail)) return kTrue;
        QString header;
        MailHeaderSplit(mail, LineEndDetect(mail), header);
        HeaderFieldsGet(header, record);
        view.Views->setHeaderText(HeaderSummaryText(record));
        showSource(view, mail, header);
        view.Views->clearBody();
        view.Views->insertBodyText(view.LinePrefix);
    }
    // Only what the view takes of a long text is read.
    const qsizetype room = paneRoom(view);
    QByteArray bytes;
    const bool read = room < 0 ? BaseModule::MyFileRead(view.TxtFile, bytes) == kTrue
                               : BaseModule::MyFileReadRange(view.TxtFile, bytes, 0, 2 * room + 1) == kTrue;
    if (!read) return kTrue;
    if (views) {
        BodyFill body(view);
        QString shown = body.next(bytes);
        // A file longer than what was read was cut, whatever the head held.
        if (!view.BodyCut && QFileInfo(view.TxtFile).size() > bytes.size()) {
            shown += BodyCutNote();
            view.BodyCut = true;
        }
        view.Views->insertBodyText(shown);
        // Shown again, a mail opens at its top as it did the first time.
        view.Views->moveBodyCaretToStart();
    }
    view.Digest = digestOf(bytes);
    if (views && view.TmpList) {
        Table& parts = *view.TmpList;
        PartTableReady(parts);
        if (BaseModule::FileExists(view.InfFile)) {
            LVBaseModule::LoadTableFile(parts, view.InfFile, 0, 0);
            if (view.ShowIcons) PartIconsSet(parts);
        }
        view.HtmlExists = static_cast<std::int16_t>(Truth(QFileInfo::exists(view.HtmlFile)));
    }
    return kTrue;
}

void DisplayFilesDelete(MailViewRecord& view) {
    for (const QString& path : {view.TxtFile, view.HtmlFile, view.InfFile})
        if (!path.isEmpty()) QFile::remove(path);
    if (view.TmpList) {
        view.TmpList->setVisible(false);
        view.TmpList->clearRows();
    }
}

}  // namespace MailEasyOutModule
