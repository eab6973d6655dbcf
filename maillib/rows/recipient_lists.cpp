/*
 * Works through recipient lists one element at a time. RecipientExpand turns a list into header
 * text and gathers the real recipients on the side, calling itself once more for the members of a
 * group. KnownAddressGet picks a single element by asking the accounts, users, mailing lists and
 * address book. Both treat a user row with an empty user name as a group and find it through
 * groupRow.
 */
#include "maillib/rows/recipient_lists.h"

#include "foundation/tables/item_form.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "maillib/companions/main_options.h"
#include "maillib/headers/header_build.h"
#include "maillib/rows/row_addresses.h"

#include <functional>
#include <vector>

namespace {

const QString kComma = QStringLiteral(",");

void appendJoined(QString& text, const QString& piece) {
    if (!text.isEmpty()) text += kComma;
    text += piece;
}

// The group row of that name (a user row without an address); 0 when none.
int groupRow(const QString& name) {
    const Table* users = TableList(MailBoxes::kUsers);
    return users ? LVBaseModule::FindRowMulti(*users, 3, {UserRow::kUserName, QString(), UserRow::kNickName, name}) : 0;
}

}  // namespace

namespace LVModule {

QString RecipientExpand(const QString& list, const QString& separator, QString& outAddresses, int depth) {
    // A group's piece of the header text; its members join outAddresses.
    const auto groupPiece = [&](const QString& groupName, const QString& memberList, const QString& memberSeparator) {
        QString scratch;
        // The members come back as the return value; at depth 1 nothing is added to the out list,
        // so scratch stays empty. Groups at that depth yield no piece, which also ends the
        // recursion for a group that contains itself.
        const QString members = RecipientExpand(memberList, memberSeparator, scratch, depth + 1);
        // Joining an empty text would leave a stray comma in the address list.
        if (!members.isEmpty()) appendJoined(outAddresses, members);
        // For a group shown as team with a@x and b@y the header gets "team:a@x,b@y;" or "team:;",
        // while outAddresses receives both members either way.
        return AllDEF::MailAddressFormat(groupName, QString(), -1) +
               (MainOptions::Current().groupExpand != 0 ? QLatin1Char(':') + members + QLatin1Char(';')
                                                     : QStringLiteral(":;"));
    };
    QString result;
    QString rest = list;
    const int n = AllDEF::AddressCountGet(list, separator);
    for (int i = 0; i < n; ++i) {
        QString element;
        QString groupMembers;
        rest = AllDEF::AddressListNext(std::move(rest), element, groupMembers, separator);
        // The count splits a written group at its commas: what it counts
        // beyond the list's end is no recipient.
        if (element.trimmed().isEmpty() && groupMembers.isEmpty()) continue;
        const QString name = AllDEF::AddressNameGet(element);
        const QString address = AllDEF::MailAddressGet(element, -1);
        QString piece;
        bool plain = true;
        // An element with an "@" is not looked up as a group. A name found in the user table takes
        // its members from there, even if the list writes out others.
        const int group = address.contains(QLatin1Char('@')) ? 0 : groupRow(address);
        if (group == 0 && !groupMembers.isEmpty()) {
            // A group written out in the list: its members are the recipients.
            plain = false;
            if (depth == 0)
                piece = groupPiece(element.trimmed(),
                                   groupMembers.size() > 2 ? groupMembers.mid(1, groupMembers.size() - 2) : QString(),
                                   separator);
        } else if (address.contains(QLatin1Char('@'))) {
            piece = AllDEF::MailAddressFormat(name, address, -1);
        } else if (group == 0) {
            piece = AllDEF::MailAddressFormat(name, address + QLatin1Char('@') + AllDEF::DefaultDomainGet(), -1);
        } else {
            plain = false;
            // Members stored in the user table are split at commas, whatever separator the outer
            // list uses.
            if (depth == 0)
                piece = groupPiece(address,
                                   LVBaseModule::GetCell(*TableList(MailBoxes::kUsers), group, UserRow::kGroupInfo),
                                   kComma);
        }
        if (piece.isEmpty()) continue;
        appendJoined(result, piece);
        // groupPiece has already added the members of a group, and at depth 1 the caller adds the
        // returned text, so only plain top-level recipients are added here.
        if (depth == 0 && plain) appendJoined(outAddresses, piece);
    }
    return result;
}

QString KnownAddressGet(const QString& list, int column, const QString& value, int column2, const QString& separator) {
    if (list.isEmpty()) return {};
    struct Plain {
        QString element;
        QString bare;
    };
    std::vector<Plain> plains;
    QString rest = list;
    const int n = AllDEF::AddressCountGet(list, separator);
    for (int i = 0; i < n; ++i) {
        QString element;
        QString groupMembers;
        rest = AllDEF::AddressListNext(std::move(rest), element, groupMembers, separator);
        if (element.isEmpty()) continue;
        if (!groupMembers.isEmpty()) {
            // A group ends the search only if the user table knows it; other groups are skipped
            // and do not become the fallback.
            if (groupRow(AllDEF::MailAddressGet(element, -1)) > 0) return element;
            continue;
        }
        const QString bare = AllDEF::MailAddressGet(element, 0);
        plains.push_back({element, bare});
        if (AcountRowFind(bare, 0) > 0) return element;
    }
    const Table* users = TableList(MailBoxes::kUsers);
    const Table* book = TableList(MailBoxes::kAddressBook);
    const std::function<bool(const QString&)> tests[] = {
        [&](const QString& bare) {
            // The user row must also have both pet kind cells empty to count as a match.
            return users && LVBaseModule::FindRowMulti(*users, 3,
                                                       {column, bare, column2, value, UserRow::kPetKind, QString(),
                                                        UserRow::kSubPetKind, QString()}) > 0;
        },
        [](const QString& bare) { return AllDEF::MailingListFind(bare) != -1; },
        [&](const QString& bare) {
            return book && LVBaseModule::FindRowMulti(*book, 3, {AddressRow::kUserName, bare}) > 0;
        },
    };
    // The tests form the outer loop, so the kind of match outranks the position: with "a@x,b@y",
    // a@x only in the address book and b@y in a matching user row, b@y is returned.
    for (const auto& test : tests)
        for (const Plain& p : plains)
            if (test(p.bare)) return p.element;
    // No plain element remains when, for example, the list holds only unknown groups; then the
    // list goes back unchanged.
    return plains.empty() ? list : plains.front().element;
}

}  // namespace LVModule
