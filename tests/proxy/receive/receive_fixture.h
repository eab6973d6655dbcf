// A station folder with its shared data loaded, a receive run over it and a
// recording stand-in for the rest of the main program: the tests play the
// engine's lines and read the answers, the files and the tables.
#pragma once

#include "foundation/tables/folder_layout.h"
#include "foundation/text/comma_number.h"
#include "foundation/tables/item_form.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "proxy/core/proxy_options.h"
#include "proxy/receive/exact_find.h"
#include "proxy/receive/receive_run.h"
#include "proxy/receive/receive_services.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace kivotest {

// 20 bytes in all, so a row that Stored adds with the default mail gets its size cell from 20.
inline const QByteArray kStoredMail = "Subject: s\r\n\r\nbody\r\n";

// Actions, answers, log lines and box counts go to separate lists, so order can be checked within
// one list but not between them: `calls` shows "start 0001" before "notify", yet not whether an
// answer came in between.
class RecordingReceiveServices : public ReceiveServices {
public:
    QStringList calls;
    QStringList answers;
    QStringList logs;
    // CheckDialUp returns this whatever its argument; a test sets it before the call that should
    // see another result.
    int dialUp = -1;

    int CheckDialUp(int) override { return dialUp; }
    void ReceiveButtonsEnable(bool on) override { calls << (on ? "buttons on" : "buttons off"); }
    void MinuteCounterReset() override { calls << "minute reset"; }
    void StatusMsgSet(int mode, const QString& text) override { calls << QStringLiteral("status %1 %2").arg(mode).arg(text); }
    void ErrorMessage(const QString& text) override { calls << "error " + text; }
    void AllComSend(int slot, const QStringList& words) override {
        calls << QStringLiteral("all %1 %2").arg(slot).arg(words.join(' '));
    }
    // The request is recorded before the lookup, so an unknown id still shows in `calls`. Row
    // numbers start at 1 and 0 means not found: with the accounts of SetUp, "0001" gives -1 and
    // "0009" gives 0, as does a missing account table.
    int CPOP3StartReq(const QString& id) override {
        calls << "start " + id;
        const Table* accounts = TableList(MailBoxes::kAcounts);
        return accounts && ExactFind::Row(*accounts, {{AcountRow::kAcountId, id}}) > 0 ? -1 : 0;
    }
    void AcountSendRun(const QString& id) override { calls << "send " + id; }
    // This and StoredRowShow leave no trace, so a test cannot tell from the recorder whether they
    // were called.
    void MailUserSet(Table&, int) override {}
    void StoredRowShow(const Table&, int) override {}
    void MailBoxCountSet(int box) override { counts << box; }
    void RecvListSave() override { calls << "recv save"; }
    void NewMailNotify() override { calls << "notify"; }
    void DelayJobAdd(int bits) override { calls << QStringLiteral("delay %1").arg(bits); }
    Table* ShownReceiveList() override { return nullptr; }
    Table* ShownSpamList() override { return shownSpam; }
    void EngineAnswer(const QString& line) override { answers << line; }
    void Log(const QString& text) override { logs << text; }
    void PumpEvents() override {}

    QList<int> counts;
    // Not owned: a test that points this at a table keeps that table alive while the run may ask
    // for it.
    Table* shownSpam = nullptr;
};

// The helpers and the run meet in the tables that TableList hands out, not in members of the
// fixture: a test fills them through Account and Stored, drives `run`, then reads `services`, Box
// and the files.
class ReceiveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before Account, which dereferences the account table unchecked; a failure here
        // ends SetUp and the test body is not run.
        ASSERT_TRUE(data.Form_Load());
        Account("0001", "example.jp", 0, 1);
        Account("0002", "other.jp", 0, 1);
    }

    // Updates the row when the id exists, so a test can call it again for "0001" to change its
    // options without making a second account; only a new row gets the "user" name.
    void Account(const QString& id, const QString& domain, int optionBits, int keepDays) {
        Table& t = *TableList(MailBoxes::kAcounts);
        int row = ExactFind::Row(t, {{AcountRow::kAcountId, id}});
        if (row == 0) row = t.addRow("user" + id);
        t.setCell(row, AcountRow::kDomain, domain);
        t.setCell(row, AcountRow::kAcountId, id);
        t.setCell(row, 12, QString::number(optionBits));
        t.setCell(row, 16, QString::number(keepDays));
    }
    // A file in the engine's work folder.
    QString EngineFile(const QString& name, const QByteArray& bytes) {
        const QString path = EngineWorkFolder() + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        // The file is closed as `f` goes out of scope, so its bytes are written out by the time
        // the caller has the path.
        return path;
    }
    // A stored mail with its row in a box; its size cell as LIST gave it.
    int Stored(int box, const QString& msid, const QString& uidl, const QString& aid, const QString& date,
               const QByteArray& bytes = kStoredMail) {
        // The file is named by the same `msid` that goes into the row's message id cell; that is
        // what ties the two together.
        QFile f(MailBoxPath(box) + msid);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        Table& t = *TableList(box);
        const int row = t.addRow("s");
        t.setCell(row, MailRow::kDate, date);
        t.setCell(row, MailRow::kSize, AllDEF::CommaNumFormat(bytes.size()));
        t.setCell(row, MailRow::kMessageId, msid);
        // In a mail row column 16 is the account id; in the account table above, 16 holds the keep
        // days.
        t.setCell(row, 16, aid);
        t.setCell(row, 24, uidl);
        return row;
    }
    // A file that cannot be opened reads as empty, so an empty result alone does not prove that
    // the file exists.
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    Table& Box(int box) { return *TableList(box); }
    QString LastAnswer() const { return services.answers.isEmpty() ? QString() : services.answers.last(); }

    TempProgramFolder folder;
    ItemForm data;
    ProxyOptions options;
    RecordingReceiveServices services;
    // Members are built in the order declared, so `services` and `options` must stay above the run
    // that is given them.
    ReceiveRun run{services, options};
};

}  // namespace kivotest
