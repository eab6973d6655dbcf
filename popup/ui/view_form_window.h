// The quick view "ViewForm": a thin view over ViewForm. The header pane, the
// mail's text or its HTML form on the mail view's HTML pane, the list of its
// parts, and the menus whose choices the rules turn into requests.
#pragma once

#include <QMainWindow>

class NodeListView;
class QAction;
class QMenu;
class QTextEdit;
class QWebEngineView;
class QVBoxLayout;
class ViewForm;

namespace MailViewing {
class MailHtmlPage;
}

class ViewFormWindow : public QMainWindow {
    Q_OBJECT
public:
    // opener: the pop-up window's frame, which the view opens beside when
    // it has no place of its own yet.
    ViewFormWindow(ViewForm& form, const QRect& opener, QWidget* parent = nullptr);
    ~ViewFormWindow() override;

    QTextEdit* headerPane() const { return header_; }
    QTextEdit* textPane() const { return text_; }
    NodeListView* partList() const { return parts_; }
    QWebEngineView* htmlPane() const { return html_; }
    QAction* htmlEntry() const { return htmlEntry_; }
    QMenu* mailMenu() const { return mailMenu_; }
    // Opens the menu ﾒｰﾙ操作 with its entries set for the text selected now.
    void mailMenuPrepare();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void refresh();
    void showHtml(const QString& file);
    bool htmlReady();
    std::vector<int> selectedParts() const;

    ViewForm& form_;
    QTextEdit* header_ = nullptr;
    QTextEdit* text_ = nullptr;
    QWebEngineView* html_ = nullptr;
    MailViewing::MailHtmlPage* page_ = nullptr;
    NodeListView* parts_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QMenu* mailMenu_ = nullptr;
    QMenu* partsMenu_ = nullptr;
    QAction* htmlEntry_ = nullptr;
    QAction* joinEntry_ = nullptr;
    QAction* browserEntry_ = nullptr;
    QAction* writeEntry_ = nullptr;
    QString shownMsid_;
    bool closing_ = false;
};
