#include "maillib/mime/display_files.h"

#include "foundation/channel/companion_record.h"
#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/files/base_paths.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/truth.h"
#include "maillib/headers/header_fields.h"
#include "maillib/headers/header_summary.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/mime/mime_scan.h"
#include "maillib/mime/mime_texts.h"
#include "maillib/mime/work_paths.h"
#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace MailEasyOutModule {

namespace {

PartIconSetter partIconSetter = nullptr;

QString text(const char16_t* literal) { return QString::fromUtf16(literal); }

bool hasViews(const MailViewRecord& view) { return view.NoUI != kTrue && view.Views != nullptr; }

// The display files are scratch files of the work folder: written straight,
// not through a temporary file, since a lost one is only parsed again.
bool scratchWrite(const QString& path, QByteArrayView bytes, bool append, QString& error) {
    QFile file(path);
    if (file.open(append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate) &&
        file.write(bytes.data(), bytes.size()) == bytes.size())
        return true;
    error = path + QStringLiteral(": ") + file.errorString();
    return false;
}

// The first 128 characters of Shift-JIS text, decoding no more than needed.
QString digestOf(QByteArrayView bytes) { return Cp932::decode(bytes.first(qMin<qsizetype>(bytes.size(), 258))).left(128); }

void prepareTable(Table& table) {
    if (table.kind() != TableKinds::kMailPart || table.columnCount() == 0)
        AllDEF::SetTableColumns(TableKinds::kMailPart, table);
    table.clearRows();
}

void showSource(MailViewRecord& view, const QByteArray& mail, const QString& header) {
    if (!hasViews(view) || view.SrcViewMode == 0) return;
    view.Views->setSourceText(view.SrcViewMode == 2 ? Cp932::decode(mail) : header);
}

}  // namespace

void InstallPartIconSetter(PartIconSetter setter) { partIconSetter = setter; }

QString PrefixedLines(const QString& text, const QString& prefix) {
    if (prefix.isEmpty()) return text;
    QString out = text;
    return out.replace(QStringLiteral("\r\n"), QStringLiteral("\r\n") + prefix);
}

int MailFileOpen(MailViewRecord& view, CompanionRecord& record) {
    if (!BaseModule::FileExists(view.SrcFile)) return kFalse;
    const QString work = WorkFolder();
    QDir().mkpath(work);

    const bool archive = BaseModule::PathExtGet(view.SrcFile).toLower() == u"lzh";
    QString name;
    if (archive) {
        QStringList members;
        name = LzhFileListGet(0, view.SrcFile, QString(), 0, members);
        if (name.isEmpty()) return kFalse;
        view.MailFile = work + name;
    } else {
        name = BaseModule::PathFileGet(view.SrcFile);
        view.MailFile = view.SrcFile;
    }
    view.TxtFile = work + name + text(MimeTexts::kTextExt);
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
    const QFileInfo txt(view.TxtFile);
    if (txt.exists() && txt.size() > 0) {
        DisplayFilesLoad(view, record);
    } else {
        if (txt.exists()) QFile::remove(view.TxtFile);
        if (archive && !LzhExtract(0, view.SrcFile, work, 0, text(MimeTexts::kArchiveExt))) {
            restore();
            return kFalse;
        }
        result = DisplayFilesWrite(view, record);
    }
    restore();
    return result;
}

int DisplayFilesLoad(MailViewRecord& view, CompanionRecord& record) {
    view.Digest.clear();
    const bool views = hasViews(view);
    if (views) {
        QByteArray mail;
        if (!BaseModule::MyFileRead(view.MailFile, mail)) return kTrue;
        QString header;
        MailHeaderSplit(mail, LineEndDetect(mail), header);
        HeaderFieldsGet(header, record);
        view.Views->setHeaderText(HeaderSummaryText(record));
        showSource(view, mail, header);
        view.Views->clearBody();
        view.Views->insertBodyText(view.LinePrefix);
    }
    QString body;
    if (!BaseModule::MyFileRead(view.TxtFile, body)) return kTrue;
    if (views) view.Views->insertBodyText(PrefixedLines(body, view.LinePrefix));
    view.Digest = body.left(128);
    if (views && view.TmpList) {
        Table& parts = *view.TmpList;
        prepareTable(parts);
        if (BaseModule::FileExists(view.InfFile)) {
            LVBaseModule::LoadTableFile(parts, view.InfFile, 0, 0);
            if (partIconSetter)
                for (int row = 1; row <= parts.rowCount(); ++row) partIconSetter(parts, row, parts.cell(row, 1));
        }
        view.HtmlExists = static_cast<std::int16_t>(Truth(QFileInfo::exists(view.HtmlFile)));
    }
    return kTrue;
}

int DisplayFilesWrite(MailViewRecord& view, CompanionRecord& record) {
    view.HtmlExists = 0;
    view.HtmlLinked = 0;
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
    prepareTable(parts);

    MimePartRecord part;
    part.MailFile = view.MailFile;
    part.ShowIcons = view.ShowIcons;

    auto fail = [&](const QString& description) {
        if (views && !description.isEmpty()) view.Views->showError(description);
        DisplayFilesDelete(view);
        return kFalse;
    };

    QString writeError;
    QByteArray mail;
    if (!BaseModule::MyFileRead(view.MailFile, mail) || mail.size() > std::numeric_limits<std::int32_t>::max())
        return fail(QString());

    part.LineEnd = LineEndDetect(mail);
    QString mailHeader;
    part.ScanPos = static_cast<std::int32_t>(MailHeaderSplit(mail, part.LineEnd, mailHeader));
    part.PartHeader = mailHeader;
    part.Boundary[0] = BoundaryGet(mailHeader);
    if (!part.Boundary[0].isEmpty()) part.MultipartMode = -1;

    HeaderFieldsGet(mailHeader, record);
    if (views) view.Views->setHeaderText(HeaderSummaryText(record));

    if (HeaderValueGet(mailHeader, text(MimeTexts::kContentType), kFalse).contains(text(MimeTexts::kMessagePartial))) {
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
        const bool postPet = HeaderValueGet(mailHeader, text(MimeTexts::kXMailer), kFalse)
                                 .contains(text(MimeTexts::kPostPet), Qt::CaseInsensitive);
        int step = postPet ? 0 : 1;
        bool textStarted = QFileInfo::exists(view.TxtFile);

        while (part.ScanPos != -1) {
            if (views) view.Views->partDone();
            ++step;
            if (MimePartNext(mail, part, parts, step) == kTrue) {
                switch (part.ContentCode) {
                case McText:
                    if (views) view.Views->insertBodyText(PrefixedLines(Cp932::decode(part.DecodedText), view.LinePrefix));
                    if (view.Digest.isEmpty()) view.Digest = digestOf(part.DecodedText);
                    if (!scratchWrite(view.TxtFile, part.DecodedText, textStarted, writeError))
                        return fail(writeError);
                    textStarted = true;
                    break;
                case McRichText:
                    if (views) view.Views->setBodyRichText(Cp932::decode(part.DecodedText));
                    if (!scratchWrite(view.TxtFile, part.DecodedText, false, writeError))
                        return fail(writeError);
                    textStarted = true;
                    break;
                case McHtml:
                    if (view.HtmlExists == 0) {
                        view.HtmlExists = kTrue;
                        if (!scratchWrite(view.HtmlFile, part.DecodedText, false, writeError))
                            return fail(writeError);
                    }
                    break;
                default: break;
                }
            }
            part.DecodedText.clear();
        }
        if (parts.rowCount() > 0) {
            // The part table in the table-file form, every row kept.
            QString lines;
            for (int row = 1; row <= parts.rowCount(); ++row) TableFile::RowLine(parts, row, lines);
            if (!scratchWrite(view.InfFile, Cp932::encode(lines), false, writeError)) return fail(writeError);
        }
        if (partIconSetter && part.ShowIcons)
            for (int row = 1; row <= parts.rowCount(); ++row) partIconSetter(parts, row, parts.cell(row, 1));
    }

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

void DisplayFilesDelete(MailViewRecord& view) {
    for (const QString& path : {view.TxtFile, view.HtmlFile, view.InfFile})
        if (!path.isEmpty()) QFile::remove(path);
    if (view.TmpList) {
        view.TmpList->setVisible(false);
        view.TmpList->clearRows();
    }
}

}  // namespace MailEasyOutModule
