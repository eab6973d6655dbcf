// The list-column chooser's rules without its window: which columns of a
// list kind are shown and which one is the key (sort) column, kept as one
// digit a column ("0" hidden, "1" shown, "2" shown and key).
#pragma once

#include <QString>

#include <functional>
#include <vector>

class Table;

namespace OutSetTexts {
inline const QString kCaption = QStringLiteral("表示データ設定画面");
inline const QString kKeyHead = QStringLiteral("主");
inline const QString kShownHead = QStringLiteral("確");
inline const QString kItemsHead = QStringLiteral("  表示項目");
inline const QString kExe = QStringLiteral("登録");
inline const QString kCancel = QStringLiteral("ｷｬﾝｾﾙ");
inline const QString kKeyRefusal = QStringLiteral("主キーに設定されている項目は非表示にはできません！");
}  // namespace OutSetTexts

// What the chooser reads and changes outside itself.
struct OutSetLinks {
    // The kind's text in memory, and storing a new one.
    std::function<QString(int kind)> text;
    std::function<void(int kind, const QString& text)> setText;
    // The list whose columns are offered; null when there is none.
    std::function<const Table*(int kind)> list;
    // After a change: the list in use takes the text, sorted by its key
    // column, and the mailbox window refreshes its lists.
    std::function<void(int kind)> redraw;
    std::function<void()> beep;
    // The key-column refusal: warning icon, modal, no time-out.
    std::function<void(const QString& text)> refuse;
};

class OutSet {
public:
    struct Row {
        QString caption;  // the column's header text
        bool checked = false;
        bool optionEnabled = false;
    };

    explicit OutSet(OutSetLinks links) : links_(std::move(links)) {}

    // The list's title for a kind; "" for a kind the chooser does not take.
    static QString TitleOf(int kind);

    // Start_Com: false when the dialog closes at once (a kind it does not
    // take, or a list without columns).
    bool Start(int kind);
    // OutChk(row) Click (rows count from 1). An attempt to hide the key
    // column is refused and the row stays checked.
    void CheckClick(int row, bool checked);
    // OutOpt(row) Click: only an enabled option becomes the key.
    void OptionClick(int row);
    void ExeClick();
    void CancelClick() { closed_ = true; }

    // The text the rows stand for now.
    QString NewText() const;

    const QString& title() const { return title_; }
    const std::vector<Row>& rows() const { return rows_; }
    int keyRow() const { return keyRow_; }
    bool closed() const { return closed_; }

private:
    OutSetLinks links_;
    int kind_ = -1;
    QString title_;
    QString former_;
    std::vector<Row> rows_;
    int keyRow_ = 1;
    bool closed_ = false;
};
