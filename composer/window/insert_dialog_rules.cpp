/*
 * Works out what the composer's small dialogs show and return, without touching a widget. The
 * table, link and reply-prefix parts compute results from their arguments or the form's own
 * values. FindForm carries state from one press to the next: mFindCntlSet supplies the box's
 * callbacks, mFindCom the mode, and Position where the next Search begins.
 */
#include "composer/window/insert_dialog_rules.h"

#include "composer/html/path_module.h"
#include "foundation/files/base_paths.h"
#include "foundation/text/search_text.h"

namespace ComposeWindow {

// The result is the number as stored, so " 07 " comes back as "7". In box 0 a "0" is refused,
// since columns start at 1, while box 3 accepts it as no border. An index outside 0..3 hands the
// text back unchanged.
QString TableSetForm::Typed(int i, const QString& text) {
    if (i < 0 || i > 3) return text;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok && value >= kLow[i] && value <= kHigh) Value[i] = value;
    return QString::number(Value[i]);
}

TableRequest TableSetForm::Create() const {
    TableRequest r;
    r.columns = Value[0];
    r.rows = Value[1];
    r.cellSpacing = Value[2];
    r.border = Value[3];
    r.caption = Caption;
    return r;
}

QString SchemeApply(const QString& text, const QString& scheme) {
    const qsizetype at = text.indexOf(QStringLiteral("://"));
    const QString rest = at < 0 ? text : text.mid(at + 3);
    if (scheme == QString::fromUtf16(kUrlSchemes[0])) return rest;
    return scheme + QStringLiteral("//") + rest;
}

QString UrlOfChosenFile(const QString& scheme, const QString& basePath, const QString& file) {
    const QString path = PathModule::UniversalNameGet(file);
    const QString relative =
        PathModule::RelativePathGet(basePath, BaseModule::PathFolderGet(path)) + BaseModule::PathFileGet(path);
    return scheme == QString::fromUtf16(kUrlSchemes[0]) ? relative : scheme + QStringLiteral("//") + relative;
}

QStringList UrlCompletions(const QString& typed, const QStringList& entered,
                           const std::function<QStringList(const QString& folder)>& folderEntries) {
    QStringList out;
    if (typed.isEmpty()) return out;
    // Only longer addresses count, so a fully typed one doesn't offer itself.
    for (const QString& url : entered)
        if (url.size() > typed.size() && url.startsWith(typed, Qt::CaseInsensitive) && !out.contains(url)) out << url;
    const QString fileScheme = QStringLiteral("file://");
    const bool fileUrl = typed.startsWith(fileScheme, Qt::CaseInsensitive);
    const QString path = fileUrl ? typed.mid(fileScheme.size()) : typed;
    if (!path.startsWith(u'/') || !folderEntries) return out;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = path.left(slash + 1);
    const QString start = path.mid(slash + 1);
    // Names on disk are told apart by case.
    for (const QString& name : folderEntries(folder)) {
        if (!name.startsWith(start) || name == start) continue;
        const QString candidate = (fileUrl ? typed.left(fileScheme.size()) : QString()) + folder + name;
        if (!out.contains(candidate)) out << candidate;
    }
    return out;
}

// An empty box counts as none, and its callbacks are dropped. For one that is kept, select must be
// set, and for replace mode selectedText and replaceSelection too, as Search calls them unchecked.
void FindForm::mFindCntlSet(const Box& box) {
    HasBox = box.text && !box.text().isEmpty();
    box_ = HasBox ? box : Box{};
}

int FindForm::mFindCom(int mode) {
    Mode = mode;
    Caption = mode == 1 ? QStringLiteral("置換") : QStringLiteral("検索");
    ReplaceEnabled = mode == 1;
    return 0;
}

QString FindForm::Question(const QString& find, const QString& replacement) {
    return u'[' + find + QStringLiteral("]→[") + replacement + QStringLiteral("]に置換しますか？");
}

void FindForm::Search(const std::function<int(const QString& question)>& ask) {
    // The histories are filled before the early return, so a term is remembered even when there is
    // no box to search.
    FindModule::HistoryAdd(FindHistory, FindText);
    if (Mode == 1) FindModule::HistoryAdd(ReplaceHistory, ReplaceText);
    if (!HasBox || FindText.isEmpty()) return;
    const int before = Position;
    const QString text = box_.text();
    const qsizetype at = FindModule::FindOffset(text, FindText, Position, Options);
    if (at < 0) {
        // After a miss the next press starts again from the top.
        Position = 0;
        return;
    }
    box_.select(int(at), int(FindText.size()));
    Position = FindModule::NextSearchStart(text.size(), at, FindText.size());
    // The selection is read back and compared with the term before asking, so text is replaced
    // only where the box really selected the hit.
    if (Mode == 1 && box_.selectedText().compare(FindText, Qt::CaseInsensitive) == 0 && Position != before &&
        ask(Question(FindText, ReplaceText)) == 6)
        box_.replaceSelection(ReplaceText);
}

// The kind is held to one digit because RepMojiChg takes the first character as the kind and the
// rest as the separator: 5 with ">" gives "2>". A confirmed answer is never empty, even without a
// separator, which keeps it apart from a cancel.
QString RepSetValue(int kind, const QString& separator, bool confirmed) {
    if (!confirmed) return {};
    return QString::number(qBound(0, kind, 2)) + separator;
}

}  // namespace ComposeWindow
