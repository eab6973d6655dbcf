// The PostPet and Outlook Express files that fixtures/make_outside_files.py
// writes by their layouts, made once per test program, with the manifest of
// what a reader must find in each.
#pragma once

#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "tests/support/outside_tool.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace outsidefixtures {

// The folder of the files, ending in "/"; "" when python3 is not installed
// (the tests skip then) or failed to make them (the tests fail then, with
// Failure()).
QString Folder();
QString Failure();
QJsonObject Manifest();
QByteArray Base64(const QJsonValue& value);
// The whole file; empty when it cannot be read.
QByteArray FileBytes(const QString& path);

// An empty list with the columns of the mailbox window's import list.
struct ImportList : Table {
    ImportList() { AllDEF::SetTableColumns(TableKinds::kImportMail, *this); }
};

}  // namespace outsidefixtures

#define SKIP_WITHOUT_OUTSIDE_FIXTURES()                                                          \
    KIVO_SKIP_WITHOUT_TOOL("python3");                                                          \
    ASSERT_FALSE(outsidefixtures::Folder().isEmpty())                                           \
        << "python3 could not write the fixture files: " << outsidefixtures::Failure().toStdString()
