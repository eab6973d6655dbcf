// The small dialogs of HTML editing: a picture, a link, a table, a colour,
// a font and an HTML file. Each answers nothing when cancelled.
#pragma once

#include "composer/window/compose_links.h"
#include "composer/window/insert_dialog_rules.h"

#include <QString>

#include <functional>
#include <optional>

class QCloseEvent;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QWidget;

#include <QDialog>

namespace ComposeWindowUi::HtmlDialogs {

// The folder a browse button starts in (the composer's template folder);
// a chosen file's folder becomes it. Empty: the base folder, nothing kept.
struct BrowseFolder {
    std::function<QString()> get;
    std::function<void(const QString& folder)> set;
};

// "イメージ入力": a picture's path, typed or chosen (its full path). It opens
// with the text it had last while the composer runs.
std::optional<QString> ImageDialog(QWidget* parent, const QString& basePath, const BrowseFolder& folder = {});
// "ﾊｲﾊﾟｰﾘﾝｸ入力": a scheme and an address; a chosen file relative to the base.
// It opens with the text it had last while the composer runs.
std::optional<QString> UrlDialog(QWidget* parent, const QString& basePath, const BrowseFolder& folder = {});
// "テーブル作成".
std::optional<ComposeWindow::TableRequest> TableDialog(QWidget* parent);
// The colour chooser (red in the low byte).
std::optional<int> ColorPick(QWidget* parent, int color);
// The font chooser; the colour stays the one given.
std::optional<ComposeWindow::FontChoice> FontPick(QWidget* parent, const ComposeWindow::FontChoice& initial);
// An HTML file to open or to save as, starting in folder; "" when cancelled.
QString HtmlFileDialog(QWidget* parent, bool save, const QString& folder);

// A dialog opens where it was closed last (its place only), the first time
// over the middle of its window; its place is kept when it closes.
void PlaceLoad(QDialog& dialog);
void PlaceSave(QDialog& dialog);

// "返信文字設定": the reply-prefix value after 確定 ("" after ｷｬﾝｾﾙ).
QString RepSetDialog(QWidget* parent, int kind, const QString& separator);

}  // namespace ComposeWindowUi::HtmlDialogs

namespace ComposeWindowUi {

// "検索" / "置換": the find window over a text box, shown without blocking,
// above the other windows. Its close box hides it until the composer ends
// (shellClosing true); it keeps its place.
class FindWindow : public QDialog {
    Q_OBJECT
public:
    FindWindow(QWidget* parent, std::function<bool()> shellClosing);
    ~FindWindow() override;
    // Opens on the box in mode 0 (find) or 1 (replace).
    void open(QPlainTextEdit* box, int mode);
    ComposeWindow::FindForm& form() { return form_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void search();
    std::function<bool()> shellClosing_;
    ComposeWindow::FindForm form_;
    QComboBox* findCombo_;
    QComboBox* repCombo_;
    QLabel* repLabel_;
};

}  // namespace ComposeWindowUi
