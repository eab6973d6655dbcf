/*
 * Holds a column choice as editable rows between Start, which decodes the stored digits, and
 * ExeClick, which encodes the rows again and hands the text back. Clicks in between change only
 * the rows and keyRow_, so cancelling has nothing to undo.
 */
#include "settings/columns/out_set.h"

#include "foundation/tables/table.h"

QString OutSet::TitleOf(int kind) {
    switch (kind) {
    case 0:
    case 9: return QStringLiteral("アカウント表示項目");
    case 1:
    case 10: return QStringLiteral("ユーザー表示項目");
    case 2:
    case 11: return QStringLiteral("メーラー表示項目");
    case 3:
    case 7:
    case 8: return QStringLiteral("メール表示項目");
    case 16: return QStringLiteral("迷惑メール表示項目");
    case 17: return QStringLiteral("アドレス表示項目");
    case 19: return QStringLiteral("保存ホルダー表示項目");
    default: return {};
    }
}

bool OutSet::Start(int kind) {
    kind_ = kind;
    closed_ = false;
    rows_.clear();
    former_ = links_.text ? links_.text(kind) : QString();
    title_ = TitleOf(kind);
    // A kind without a title fails here without its list being asked for.
    const Table* list = title_.isEmpty() || !links_.list ? nullptr : links_.list(kind);
    if (!list || list->columnCount() == 0) {
        closed_ = true;
        return false;
    }
    keyRow_ = 1;
    for (int i = 1; i <= list->columnCount(); ++i) {
        Row row;
        row.caption = list->columnText(i);
        // Columns past the end of the text stay hidden: "021" on five columns shows 2 and 3, with
        // 2 as the key.
        if (i <= former_.size() && former_[i - 1] != QLatin1Char('0')) {
            row.checked = row.optionEnabled = true;
            // Any digit above 1 marks the key; the last such one wins.
            if (former_[i - 1].digitValue() > 1) keyRow_ = i;
        }
        rows_.push_back(row);
    }
    return true;
}

void OutSet::CheckClick(int row, bool checked) {
    if (row < 1 || row > int(rows_.size())) return;
    Row& r = rows_[size_t(row - 1)];
    // To hide the key column, another shown column must be made the key first.
    if (!checked && row == keyRow_) {
        r.checked = true;
        if (links_.beep) links_.beep();
        if (links_.refuse) links_.refuse(OutSetTexts::kKeyRefusal);
        return;
    }
    r.checked = checked;
    r.optionEnabled = checked;
}

void OutSet::OptionClick(int row) {
    if (row < 1 || row > int(rows_.size()) || !rows_[size_t(row - 1)].optionEnabled) return;
    keyRow_ = row;
}

QString OutSet::NewText() const {
    QString text;
    // Shown and key add one each, so a shown column, the shown key and a hidden column give "120".
    for (size_t i = 0; i < rows_.size(); ++i)
        text += QChar(u'0' + (rows_[i].checked ? 1 : 0) + (int(i) + 1 == keyRow_ ? 1 : 0));
    return text;
}

void OutSet::ExeClick() {
    const QString text = NewText();
    if (links_.setText) links_.setText(kind_, text);
    // The text is stored even when unchanged, but lists are redrawn only if it differs from the
    // one read in Start.
    if (text != former_ && links_.redraw) links_.redraw(kind_);
    closed_ = true;
}
