/*
 * Marks the columns whose text must come back from a table file unchanged, and turns such text
 * into the marked form and back. For writing, ColumnsOf gives the columns of a table kind,
 * NeedsEscape tests a text and Escaped converts it; for reading, Read undoes the conversion. Text
 * that NeedsEscape turns down can be written as it is, because Read changes only cells that begin
 * with the mark.
 */
#include "foundation/tables/exact_cell.h"

#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/meiwaku_row.h"
#include "foundation/tables/rows/user_row.h"

#include <algorithm>
#include <span>

namespace ExactCell {

namespace {

constexpr char16_t kMark = u' ';

constexpr int kMailColumns[] = {MailRow::kFrom, MailRow::kTo, MailRow::kCc, MailRow::kRelayTo, MailRow::kUidl};
constexpr int kSpamColumns[] = {MeiwakuRow::kFrom, MeiwakuRow::kUidl};
constexpr int kUserColumns[] = {UserRow::kNickName,   UserRow::kUserName,  UserRow::kMasterNickName,
                                UserRow::kMasterHost, UserRow::kGroupInfo, UserRow::kOriginalHost};
constexpr int kAddressColumns[] = {AddressRow::kNickName, AddressRow::kUserName};
constexpr int kAcountColumns[] = {AcountRow::kUserName, AcountRow::kNickName, AcountRow::kAcountName};

std::span<const int> columnsOf(TableKind kind) {
    switch (kind) {
    case TableKinds::kMail:
    case TableKinds::kImportMailOwn:
    case TableKinds::kMailOwn:
    case TableKinds::kMailView:
    case TableKinds::kImportMail: return kMailColumns;
    case TableKinds::kMeiwaku: return kSpamColumns;
    case TableKinds::kUser:
    case TableKinds::kUserView: return kUserColumns;
    case TableKinds::kAddress: return kAddressColumns;
    case TableKinds::kAcount:
    case TableKinds::kAcountView: return kAcountColumns;
    default: return {};
    }
}

}  // namespace

// A kind without a list gives all false, a negative count gives an empty vector, and listed
// columns beyond the count are skipped.
std::vector<bool> ColumnsOf(TableKind kind, int columnCount) {
    std::vector<bool> exact(size_t(std::max(columnCount, 0)), false);
    for (const int column : columnsOf(kind))
        if (column < columnCount) exact[size_t(column)] = true;
    return exact;
}

// Text that itself starts with a blank is escaped too, or Read would take that blank for the mark
// and drop it.
bool NeedsEscape(QStringView text) { return text.contains(u'\'') || text.startsWith(kMark); }

QString Escaped(QStringView text) {
    QString out;
    out.reserve(text.size() + 8);
    out += kMark;
    for (const QChar c : text) {
        // The percent sign must be escaped as well: "a%27'" becomes " a%2527%27", which Read turns
        // back into "a%27'". Left alone, the first "%27" would come back as an apostrophe.
        if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u'\'')
            out += QStringLiteral("%27");
        else
            out += c;
    }
    return out;
}

QString Read(QStringView cell) {
    if (!cell.startsWith(kMark)) return cell.toString();
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 1; i < cell.size(); ++i) {
        // Other percent sequences, and a "%2" cut off at the end, are copied as they stand.
        if (cell[i] == u'%' && i + 2 < cell.size() && cell[i + 1] == u'2') {
            if (cell[i + 2] == u'5') {
                out += u'%';
                i += 2;
                continue;
            }
            if (cell[i + 2] == u'7') {
                out += u'\'';
                i += 2;
                continue;
            }
        }
        out += cell[i];
    }
    return out;
}

}  // namespace ExactCell
