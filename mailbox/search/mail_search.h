// The mailbox window's search without its widgets: the target choices a list
// offers, the byte forms a word takes inside a stored mail, the reading of a
// stored (or packed) mail, and the list search that jumps to the next hit or
// collects every hit for the pop-up notifier.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Table;

namespace MailSearch {

// Item values of the targets that are no column.
constexpr int kTreeItem = -1;
constexpr int kBodyItem = -2;
constexpr int kShownMailItem = -3;

struct Target {
    QString text;
    int item = 0;
};

// Lists of mails (own and external); own mail lists only.
bool IsMailList(int nodeKind);
bool IsOwnMailList(int nodeKind);

// The choices for a list of nodeKind: the two mail targets where mails lie
// behind the rows, the tree, then each column's header in column order.
QList<Target> Targets(int nodeKind, const Table& list);
// The choice after a rebuild: the column of the same header text, else the
// kept position when it is in range, else the first.
int ChoiceAfterRebuild(const QList<Target>& targets, const QString& keptText, int keptPosition);

// The text in JIS without its opening and closing escape sequences, as it
// lies in an ISO-2022-JP mail; text without shifts is unchanged.
QByteArray SearchTextJis(const QString& text);

// The whole stored mail file; a packed mail is read from WORK/, unpacked
// there first when it is not there yet. False when no box holds it or it
// cannot be unpacked or read.
bool MailTextRead(const QString& msid, QByteArray& text);

// What a body is searched for: a wildcard pattern over the JIS form, or the
// word in each of its stored forms (JIS, Shift-JIS, UTF-8), ASCII letters
// without regard to case. A mail whose bytes do not hold it is looked at as
// it is shown: the decoded text of its text parts and its HTML without
// markup (where base64, quoted-printable and markup hide the word from the
// bytes), searched in the Shift-JIS form, or the wildcard over that text.
class BodyPattern {
public:
    explicit BodyPattern(const QString& text);
    ~BodyPattern();
    BodyPattern(const BodyPattern&) = delete;
    BodyPattern& operator=(const BodyPattern&) = delete;
    bool matches(const QByteArray& mail) const;

private:
    bool bytesMatch(const QByteArray& mail) const;
    bool mayHideText(const QByteArray& mail) const;

    class FoldedForm {
    public:
        // Every ASCII letter in either case.
        explicit FoldedForm(const QByteArray& needle);
        // fold holds 0x20 for each needle byte that is an ASCII letter of
        // its own (matched in either case) and 0 for one matched exactly: a
        // byte of a Japanese character. In Shift-JIS text a match starts on
        // a character, never on a second byte.
        FoldedForm(const QByteArray& needle, const QByteArray& fold, bool shiftJis);
        bool foundIn(QByteArrayView haystack) const;
        // Where it first is at or after from; -1 nowhere.
        qsizetype indexIn(QByteArrayView haystack, qsizetype from) const;

    private:
        bool startsCharacter(const char* text, qsizetype at) const;

        QByteArray needle_;
        QByteArray fold_;
        bool shiftJis_ = false;
        qsizetype anchor_ = -1;  // the needle's first 8-bit byte, where there is one
        std::array<qsizetype, 256> skip_{};
    };

    QString text_;
    QString wildcard_;
    std::vector<FoldedForm> forms_;
    std::optional<FoldedForm> shownForm_;  // none when Shift-JIS cannot hold the word
    std::vector<FoldedForm> codingNames_;
    FoldedForm contentField_;
    std::unique_ptr<Table> parts_;  // the scan's scratch table
};

struct ListSearchLinks {
    // Served at each row; true stops the search at the current row.
    std::function<bool()> stopAsked;
    // A hit was collected: the count so far.
    std::function<void(int count)> hitCounted;
};

// One list search from position (the 1-based row where the search stands,
// 0 before the first) in direction +1 or -1, wrapping. With hits the
// matching rows are copied there and the number of hits comes back; without,
// the first matching row comes back (0 none) and position stays on it.
int ListSearch(const Table& list, const QString& text, int item, int direction, int& position, Table* hits,
               const ListSearchLinks& links);

// The file the collected hits go to for the pop-up notifier.
QString FindOutListPath();
// Saves the hits (rows marked deleted included) and asks the pop-up notifier
// to show them under "検索結果〔" + text + "〕"; nothing without hits.
bool HitsPublish(const Table& hits, const QString& text);

}  // namespace MailSearch
