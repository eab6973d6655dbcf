/*
 * Sets up what a compose window's rules need around them in a test. Construction fills an account
 * table and a user table and registers them, destruction takes them out again, and the links it
 * hands out answer from the fixture's fields and record what they are asked. The links capture the
 * fixture by pointer, so a test can change an answer between two calls, and the fixture must
 * outlive the window that holds them.
 */
#include "tests/composer/window/compose_fixture.h"

#include "foundation/channel/qor_module.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"

#include <memory>

namespace composetest {

namespace {

// The file owns the tables and the registry is given plain pointers to them, so one fixture may
// live at a time: a second one would replace the tables under the first.
std::unique_ptr<Table> acounts;
std::unique_ptr<Table> users;

}  // namespace

ComposeFixture::ComposeFixture() {
    acounts = std::make_unique<Table>();
    AllDEF::SetTableColumns(TableKinds::kAcount, *acounts);
    const int a = acounts->addRow(QStringLiteral("taro"));
    acounts->setCell(a, AcountRow::kDomain, QStringLiteral("example.jp"));
    acounts->setCell(a, AcountRow::kMaster, QStringLiteral("0000"));
    acounts->setCell(a, AcountRow::kAcountId, QStringLiteral("0001"));
    acounts->setCell(a, AcountRow::kNickName, QStringLiteral("太郎"));
    users = std::make_unique<Table>();
    AllDEF::SetTableColumns(TableKinds::kUser, *users);
    const int u = users->addRow(QStringLiteral("母"));
    users->setCell(u, UserRow::kUserName, QStringLiteral("mother@example.org"));
    users->setCell(u, UserRow::kMasterNickName, QStringLiteral("花子"));
    users->setCell(u, UserRow::kMasterHost, QStringLiteral("hanako@example.jp"));
    RegisterTable(MailBoxes::kAcounts, acounts.get());
    RegisterTable(MailBoxes::kUsers, users.get());
}

ComposeFixture::~ComposeFixture() {
    // Unregistering comes before the reset, so the registry is not left with a pointer to a freed
    // table.
    RegisterTable(MailBoxes::kAcounts, nullptr);
    RegisterTable(MailBoxes::kUsers, nullptr);
    acounts.reset();
    users.reset();
}

QString ComposeFixture::putMail(const QString& name, const QByteArray& bytes) const {
    folder.put(QStringLiteral("受信/") + name, bytes);
    return folder.file(QStringLiteral("受信/") + name);
}

QString ComposeFixture::SendLine(const QString& filePath, int mode, int sentFlag, const QString& senderAddress,
                                 const QString& option, const QString& to, const QString& from) {
    CompanionRecord r;
    r.FilePath = filePath;
    r.Mode = qint16(mode);
    r.SentFlag = qint16(sentFlag);
    r.SenderAddress = senderAddress;
    r.OptionText = option;
    r.ToText = to;
    r.FromText = from;
    return QOR_Module::CompanionRecordMake(QStringLiteral("Send"), r);
}

ComposeWindow::ComposeLinks ComposeFixture::links() {
    ComposeWindow::ComposeLinks l;
    l.msgYesNo = [this](const QString& text, int) {
        seen.questions << text;
        return answer;
    };
    l.msgOk = [this](const QString& text) { seen.notices << text; };
    l.focus = [this](ComposeWindow::Field f) { seen.focused.push_back(f); };
    l.now = [] { return QDateTime(QDate(2026, 12, 15), QTime(9, 5)); };
    // The copy is taken before the body path is set, so the record seen is the one handed in, and
    // it is kept even when writeOk makes the write fail.
    l.writeMail = [this](CompanionRecord& r, const Table&, const ComposeWindow::HtmlMail&, QString*) {
        seen.written.push_back(r);
        r.BodyText = QStringLiteral("/box/written");
        return writeOk;
    };
    l.notifyMailWritten = [this](const CompanionRecord& r) {
        // A failure text returns early, so seen.notified holds only the hand-overs that succeeded.
        if (!handOverFailure.isEmpty()) return handOverFailure;
        seen.notified.push_back(r);
        return QString();
    };
    l.quitOrdered = [this] { return quit; };
    l.htmlComposeMode = [this] { return composeMode; };
    l.setHtmlComposeMode = [this](int mode) { composeMode = mode; };
    l.lastWindow = [this] { return last; };
    // Unlike the answers above, this value is copied when links() runs, so a test sets browser
    // before asking for the links.
    l.htmlAvailable = browser;
    return l;
}

}  // namespace composetest
