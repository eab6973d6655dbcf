// The rules of the composer's small dialogs, apart from their widgets: the
// table dialog's number boxes, the link dialog's scheme choice, the find and
// replace window over the source box and the reply-prefix dialog.
#pragma once

#include "composer/window/compose_links.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ComposeWindow {

// "テーブル作成": four numbers, index 0 columns, 1 rows, 2 cell spacing,
// 3 border width, each a text box and a scroll bar of one value.
class TableSetForm {
public:
    static constexpr int kLow[4] = {1, 1, 0, 0};
    static constexpr int kHigh = 99;
    static constexpr int kDefault[4] = {3, 2, 1, 1};

    int Value[4] = {3, 2, 1, 1};
    QString Caption = QStringLiteral("新規");  // Text1

    // Typing into box i: a number within range becomes the value; anything
    // else is refused and the box shows the value again. Returns the box's
    // text.
    QString Typed(int i, const QString& text);
    // "作成": the request.
    TableRequest Create() const;
};

// "ﾊｲﾊﾟｰﾘﾝｸ入力": the schemes in order ("http:" chosen at open) and the
// text after a choice: what followed the first "://", with the scheme and
// "//" in front unless "(その他)" is chosen.
inline constexpr const char16_t* kUrlSchemes[] = {u"(その他)", u"file:", u"ftp:", u"geopher:", u"http:",
                                                  u"https:", u"mailto:", u"news:", u"telnet:", u"wais:"};
QString SchemeApply(const QString& text, const QString& scheme);
// The text for a file chosen with 参照: relative to the base folder.
QString UrlOfChosenFile(const QString& scheme, const QString& basePath, const QString& file);

// The link box's completions for the typed text: the addresses entered
// before (newest first) that go on from it, then, for a local path (a
// "file://" address or a path from "/"), the entries of its folder whose
// names go on from its last name. folderEntries lists a folder (given with
// its closing "/"), sub-folders with a closing "/".
QStringList UrlCompletions(const QString& typed, const QStringList& entered,
                           const std::function<QStringList(const QString& folder)>& folderEntries);

// "検索" / "置換" over a text box's text.
class FindForm {
public:
    struct Box {  // the text box searched
        std::function<QString()> text;
        std::function<int()> selStart;        // 0-based
        std::function<QString()> selectedText;
        std::function<void(int start, int length)> select;
        std::function<void(const QString& text)> replaceSelection;
    };

    void mFindCntlSet(const Box& box);
    void mFindDataSet(const QString& text) { FindText = text; }
    void mFindPointSet(int start) { Position = start - 1; }
    // 0 find, 1 replace: the caption and whether the replacement is open.
    int mFindCom(int mode);

    // "検索": the next hit selected; in replace mode a hit (case aside)
    // is offered for replacement through ask (6 yes).
    void Search(const std::function<int(const QString& question)>& ask);

    static QString Question(const QString& find, const QString& replacement);

    bool HasBox = false;
    QString FindText;
    QString ReplaceText;
    QStringList FindHistory;
    QStringList ReplaceHistory;
    int Position = 0;
    int Mode = 0;
    int Options = 0;  // 4 case-sensitive
    QString Caption;
    bool ReplaceEnabled = false;

private:
    Box box_;
};

// "返信文字設定": the value is the kind digit (0 nickname, 1 user name,
// 2 none) and the separator; "" when cancelled.
QString RepSetValue(int kind, const QString& separator, bool confirmed);

}  // namespace ComposeWindow
