// A program folder with the mail boxes made and their tables registered, the
// account table, and registration's questions answered by the test.
#pragma once

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/regist/regist_prompts.h"
#include "tests/support/temp_program_folder.h"

#include <QDir>
#include <QStringList>

#include <deque>
#include <memory>

namespace kivotest {

// What the questions of registration answer, and what they were asked.
struct PromptLog {
    std::deque<int> answers;  // taken in order; -1 when none left
    QStringList asked;        // every message, in order
    QStringList refusals;

    static PromptLog*& current() {
        static PromptLog* log = nullptr;
        return log;
    }
    static int next(const QString& message) {
        PromptLog* log = current();
        log->asked.append(message);
        if (log->answers.empty()) return -1;
        const int answer = log->answers.front();
        log->answers.pop_front();
        return answer;
    }
};

class StationBoxes {
public:
    static constexpr int kBoxes = MailBoxes::kLastMail + 1;

    StationBoxes() {
        MailFolderSet(folder_.path());
        for (int box = 0; box < kBoxes; ++box) {
            boxes_[box] = std::make_unique<Table>();
            AllDEF::SetTableColumns(TableKinds::kMail, *boxes_[box]);
            RegisterTable(box, boxes_[box].get());
            TableChangedFlags[box] = 0;
        }
        accounts_ = std::make_unique<Table>();
        AllDEF::SetTableColumns(TableKinds::kAcount, *accounts_);
        RegisterTable(MailBoxes::kAcounts, accounts_.get());
        PromptLog::current() = &prompts;
        RegistPrompts hooks;
        hooks.buttons = [](const QString& m, const QStringList&) { return PromptLog::next(m); };
        hooks.ok = [](const QString& m, int) { PromptLog::next(m); };
        hooks.runSkip = [](const QString& m, int) { return PromptLog::next(m); };
        hooks.yesNo = [](const QString& m, int) { return PromptLog::next(m); };
        hooks.refused = [](const QString& m) { PromptLog::current()->refusals.append(m); };
        InstallRegistPrompts(hooks);
    }
    ~StationBoxes() {
        for (int box = 0; box <= MailBoxes::kAcounts; ++box) RegisterTable(box, nullptr);
        InstallRegistPrompts(RegistPrompts{});
        PromptLog::current() = nullptr;
    }
    StationBoxes(const StationBoxes&) = delete;
    StationBoxes& operator=(const StationBoxes&) = delete;

    Table& box(int number) { return *boxes_[number]; }
    Table& accounts() { return *accounts_; }
    const TempProgramFolder& folder() const { return folder_; }

    // An account row: name, domain, id, master mark.
    void addAccount(const QString& name, const QString& domain, const QString& id,
                    const QString& master = QStringLiteral("0000")) {
        const int row = accounts_->addRow(name);
        accounts_->setCell(row, AcountRow::kDomain, domain);
        accounts_->setCell(row, AcountRow::kMaster, master);
        accounts_->setCell(row, AcountRow::kAcountId, id);
    }

    // The names of the files in a box folder, hidden ones left out.
    QStringList filesIn(int number) const {
        return QDir(MailBoxPath(number)).entryList(QDir::Files, QDir::Name);
    }

    PromptLog prompts;

private:
    TempProgramFolder folder_;
    std::unique_ptr<Table> boxes_[kBoxes];
    std::unique_ptr<Table> accounts_;
};

}  // namespace kivotest
