/*
 * Turns a UIDL into a cell text without apostrophes and back. ColumnOf gives the column to treat,
 * NeedsEscape decides whether Escaped is called for, and Read recognises Escaped's result by its
 * leading blank alone.
 */
#include "foundation/tables/uidl_cell.h"

#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/meiwaku_row.h"

namespace UidlCell {

namespace {

constexpr char16_t kMark = u' ';

}  // namespace

int ColumnOf(TableKind kind) {
    switch (kind) {
    case TableKinds::kMail:
    case TableKinds::kImportMailOwn:
    case TableKinds::kMailOwn:
    case TableKinds::kMailView:
    case TableKinds::kImportMail: return MailRow::kUidl;
    case TableKinds::kMeiwaku: return MeiwakuRow::kUidl;
    default: return -1;
    }
}

// A UIDL that itself starts with the mark is escaped too; written plain, Read would take its blank
// for the mark and drop it.
bool NeedsEscape(QStringView uidl) { return uidl.contains(u'\'') || uidl.startsWith(kMark); }

QString Escaped(QStringView uidl) {
    QString out;
    out.reserve(uidl.size() + 8);
    out += kMark;
    for (const QChar c : uidl) {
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
    // One pass, skipping each decoded code, keeps a literal "%27" intact: it is written as
    // "%2527", where "%25" gives "%" and "27" is then copied as plain text.
    for (qsizetype i = 1; i < cell.size(); ++i) {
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

}  // namespace UidlCell
