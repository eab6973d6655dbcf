// Boxes with mail files, a clock of the test's own and the passes' settings.
#pragma once

#include "foundation/tables/table_file.h"
#include "foundation/text/station_clock.h"
#include "maillib/companions/main_options.h"
#include "tests/maillib/regist/station_boxes.h"

#include <gtest/gtest.h>

#include <QFile>

namespace kivotest {

// Puts the shared station clock and the options into a known state for one test and resets both
// afterwards. A test fills the boxes with addMail, runs a pass, then compares ids, taken from the
// box's own table, with indexIds, loaded afresh from the index file. Mail dates and the station
// clock both come from now, so a mail's age is exact.
class HousekeepingTest : public ::testing::Test {
protected:
    HousekeepingTest() {
        // The lambda reads now at each call, so a test that moves now moves the station's clock
        // too. It holds this, so the destructor has to take it out again.
        StationClock::SourceSet([this] { return now; });
        MainOptions::Current() = ProxyOptions{};
    }
    ~HousekeepingTest() override {
        StationClock::SourceSet({});
        MainOptions::Current() = ProxyOptions{};
    }

    static QString at(const QDateTime& t) { return t.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")); }
    // With now as set below, daysAgo(1) gives "2026/12/13 12:00:00".
    QString daysAgo(int days) const { return at(now.addDays(-days)); }

    // A mail row with its file: dated `date`, last read `read` ("未開封" unread).
    int addMail(int box, const QString& id, const QString& date, const QString& read = QStringLiteral("未開封"),
                const QString& user = {}, const QString& autoDelete = {}, bool withFile = true) {
        Table& t = boxes.box(box);
        const int row = t.addRow(QStringLiteral("title ") + id);
        t.setCell(row, MailRow::kDate, date);
        t.setCell(row, MailRow::kMessageId, id);
        t.setCell(row, MailRow::kLastAccess, read);
        t.setCell(row, MailRow::kUserInfo, user);
        t.setCell(row, MailRow::kAutoDelete, autoDelete);
        // The file is named by the bare id; withFile = false leaves a row whose file is absent.
        if (withFile) boxes.folder().put(boxFolder(box) + id, mailBytes(id));
        return row;
    }
    static QByteArray mailBytes(const QString& id) {
        return "From: a@b.jp\r\nSubject: " + id.toLatin1() + "\r\n\r\nbody of " + id.toLatin1() + "\r\n";
    }
    static QString boxFolder(int box) {
        static const char16_t* names[] = {u"受信/", u"受信済/", u"送信/", u"送信済/", u"圧縮/", u"削除/", u"メモ帳/"};
        // box must be 0 to 6, as nothing checks it; 5 gives 削除/.
        return QString::fromUtf16(names[box]);
    }
    QStringList ids(int box) {
        QStringList out;
        // Rows count from 1, so the last one is rowCount() itself.
        for (int r = 1; r <= boxes.box(box).rowCount(); ++r) out << boxes.box(box).cell(r, MailRow::kMessageId);
        return out;
    }
    // The ids of the rows in a box's index file.
    QStringList indexIds(int box) {
        Table t;
        AllDEF::SetTableColumns(TableKinds::kMail, t);
        LVBaseModule::LoadTableFile(t, TableFileName(box), 100, 0);
        QStringList out;
        for (int r = 1; r <= t.rowCount(); ++r) out << t.cell(r, MailRow::kMessageId);
        return out;
    }
    bool hasFile(int box, const QString& name) const { return QFile::exists(MailBoxPath(box) + name); }

    QDateTime now{QDate(2026, 12, 14), QTime(12, 0, 0)};
    StationBoxes boxes;
};

}  // namespace kivotest
