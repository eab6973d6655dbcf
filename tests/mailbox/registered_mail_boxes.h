// The seven mail boxes of a program folder as empty tables with the mail
// columns, registered and with their folders made; given back at the end.
#pragma once

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"

#include <QDir>

#include <array>

namespace kivotest {

class RegisteredMailBoxes {
public:
    explicit RegisteredMailBoxes(const QString& programFolder) {
        MailFolderSet(programFolder);
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
            AllDEF::SetTableColumns(TableKinds::kMail, boxes_[size_t(box)]);
            RegisterTable(box, &boxes_[size_t(box)]);
            QDir().mkpath(MailBoxPath(box));
        }
    }
    ~RegisteredMailBoxes() {
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) RegisterTable(box, nullptr);
    }
    RegisteredMailBoxes(const RegisteredMailBoxes&) = delete;
    RegisteredMailBoxes& operator=(const RegisteredMailBoxes&) = delete;

    Table& operator[](int box) { return boxes_[size_t(box)]; }
    const Table& operator[](int box) const { return boxes_[size_t(box)]; }

private:
    std::array<Table, MailBoxes::kLastMail + 1> boxes_;
};

}  // namespace kivotest
