#include "maillib/import/postpet/postpet_mail.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "maillib/headers/header_fields.h"
#include "maillib/import/import_row.h"
#include "maillib/import/import_texts.h"
#include "maillib/import/outside_file_reader.h"
#include "maillib/import/postpet/ppl_chain.h"
#include "maillib/regist/mail_header_info.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"

#include <QFile>

namespace PostPetMail {

namespace {

enum ReadMode { kHeaderRegion = 0, kMessageText = 1, kWholeMail = 2 };
constexpr int kYieldEvery = 20;

// The import row columns of a message's place in the two files.
enum PlaceColumn {
    kIndexName = 25,
    kMessageName = 27,
    kHeaderStart = 29,
    kHeaderLength = 30,
    kMessageStart = 31,
    kMessageLength = 32,
};

QString boundaryOf(const QString& header) {
    const QString value = MailEasyOutModule::HeaderValueGet(header, QString::fromUtf16(ImportTexts::kBoundaryParam), -1);
    QString boundary = MailModule::ParamValueText(value);
    boundary.remove(u'\\');
    boundary.remove(u'"');
    return boundary;
}

}  // namespace

QByteArray PostPetMailBytes(QIODevice& ppm, int mode, qint64 headerPos, qint64 messagePos, qint64 messageLength) {
    OutsideFileReader file(ppm);
    QByteArray header;
    QByteArray text;
    if (mode == kHeaderRegion || mode == kWholeMail) {
        if (headerPos < 1 || !file.bytesAt(headerPos - 1, messagePos - headerPos, header)) return {};
        if (mode == kHeaderRegion) return header;
    }
    if (messagePos < 1 || !file.bytesAt(messagePos - 1, messageLength, text)) return {};
    if (mode == kMessageText) return text;
    if (mode != kWholeMail) return {};

    const QString boundary = boundaryOf(Cp932::decode(header));
    if (boundary.isEmpty()) return header + text;
    const QByteArray b = "--" + Cp932::encode(boundary);
    return header + b + "\r\n" + ImportTexts::kPostPetTextPartHead + text + "\r\n" + b + "--\r\n";
}

QString PostPetMailRead(QIODevice& ppm, int mode, qint64 headerPos, qint64 messagePos, qint64 messageLength) {
    return Cp932::decode(PostPetMailBytes(ppm, mode, headerPos, messagePos, messageLength));
}

std::optional<int> PostPetFolderRead(const QString& pplPath, const QString& ppmPath, Table& list) {
    if (!BaseModule::FileExists(pplPath)) return std::nullopt;
    list.setVisible(false);
    list.setViewMode(Table::kReportView);
    const bool wasEnabled = list.isEnabled();
    if (wasEnabled) list.setEnabled(false);

    QFile pplFile(pplPath);
    QFile ppmFile(ppmPath);
    std::vector<PplRecord> records;
    if (pplFile.open(QIODevice::ReadOnly)) {
        OutsideFileReader ppl(pplFile);
        records = PplChainRead(ppl);
    }
    const bool ppmOpen = ppmFile.open(QIODevice::ReadOnly);
    // The header regions of a sound folder do not overlap, so together they
    // fit in the message file; a damaged index cannot make us read more.
    qint64 regionBytesLeft = ppmOpen ? ppmFile.size() : 0;
    int count = 0;
    for (const PplRecord& r : records) {
        if (count > 0 && count % kYieldEvery == 0) EventWait::pumpOnce();
        ++count;
        if (!ppmOpen) continue;
        const qint64 regionLength = r.messageOffset - r.headerOffset;
        if (regionLength > regionBytesLeft) continue;
        regionBytesLeft -= qMax<qint64>(0, regionLength);
        const QString header =
            PostPetMailRead(ppmFile, kHeaderRegion, r.headerOffset + 1, r.messageOffset + 1, r.messageLength);
        if (header.isEmpty()) continue;
        const int row = list.addRow(QString());
        list.setCell(row, kIndexName, pplPath);
        list.setCell(row, kMessageName, ppmPath);
        list.setCell(row, kHeaderStart, QString::number(r.headerOffset + 1));
        list.setCell(row, kHeaderLength, QString::number(r.messageOffset - r.headerOffset));
        list.setCell(row, kMessageStart, QString::number(r.messageOffset + 1));
        list.setCell(row, kMessageLength, QString::number(r.messageLength));
        ImportRow::MailColumnsSet(list, row, header);
    }
    if (wasEnabled) list.setEnabled(true);
    return count;
}

QString PostPetMailSave(const QString& ppmPath, qint64 headerPos, qint64 messagePos, qint64 messageLength,
                        const QString& fileName, const QString& folder) {
    if (!BaseModule::FileExists(ppmPath) || fileName.isEmpty()) return {};
    QFile ppm(ppmPath);
    if (!ppm.open(QIODevice::ReadOnly)) return {};
    const QByteArray mail = PostPetMailBytes(ppm, kWholeMail, headerPos, messagePos, messageLength);
    if (mail.isEmpty()) return {};
    const QString path = folder + fileName;
    return BaseModule::MyFileWrite(path, mail) ? path : QString();
}

}  // namespace PostPetMail
