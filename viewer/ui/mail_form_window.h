// One mail window of the viewer: the thin view over MailForm. It holds the
// tool bar, the menus, the source pane with its splitter, the header summary,
// the text view, the HTML view (created with the first HTML page) and the
// attachment list, and places them as MailFormLayout says.
#pragma once

#include "maillib/ui/mail_view_widgets.h"
#include "viewer/shell/mail_form_port.h"
#include "viewer/window/mail_form.h"
#include "viewer/window/mail_form_layout.h"
#include "viewer/window/mail_form_view.h"

#include <QHash>
#include <QMainWindow>
#include <QRect>

#include <memory>

class HyoujiMainForm;
class QAction;
class QComboBox;
class QFrame;
class QMenu;
class QPrinter;
class QTableView;
class QPlainTextEdit;
class QTextEdit;
class QWebEngineView;
class TableModel;

namespace MailViewing {
class MailHtmlPage;
}

class MailFormWindow : public QMainWindow, public MailFormView, public MailFormPort {
    Q_OBJECT
public:
    // startWindow: the hidden window whose name keeps the shared font.
    MailFormWindow(HyoujiMainForm& main, QWidget* startWindow);
    ~MailFormWindow() override;

    MailForm& form() { return *form_; }

    // MailFormPort.
    void startCom(const QString& mailLine) override;
    void unload() override;

    // MailFormView.
    MailEasyOutModule::MailViewBoxes* boxes() override { return boxes_.get(); }
    void unloadSelf() override;
    void workEnded() override;
    void setCaption(const QString& text) override;
    void setBusy(bool busy) override;
    void toFront() override;
    void notice(const QString& text) override;
    void showTextView() override;
    void showHtmlView(const QString& htmlFile, const QString& partFolder) override;
    void setChgCaption(const QString& caption) override;
    void headerPaneSet(bool shown) override;
    void buttonPressedSet(const QString& key, bool pressed) override;
    void buttonEnabledSet(const QString& key, bool enabled) override;
    void TextSizeChg() override;
    QString headerText() const override;
    QString bodyText() const override;
    QString bodySelection() const override;
    bool shiftPressed() override;
    QString saveDialog(const QString& folder, const QString& fileName) override;
    void openInBrowser(const QUrl& url) override;
    void printText(const QString& title, const QString& body) override;

    // The printout on a printer already chosen (a PDF file in tests).
    bool PrintTo(QPrinter& printer);
    // The search of the FIND button.
    void FindStart();
    void FormPosSave();
    void FormPosRestore();
    // 再配置: tiles every mail window, or puts this one back.
    void Tile();
    // 子ﾌｫｰﾑ全て終了.
    void CloseAll();
    void fontChoose();

    QAction* toolButton(const QString& key) const { return tools_.value(key); }
    QAction* chgAction() const { return chgAction_; }
    QAction* headerPaneAction() const { return headerPaneAction_; }
    QMenu* fileMenu() const { return fileMenu_; }
    QComboBox* findCombo() const { return findCombo_; }
    QTextEdit* textView() const { return text_; }
    QTextEdit* summaryPane() const { return summary_; }
    QPlainTextEdit* sourcePane() const { return source_; }
    QWebEngineView* htmlView() const { return html_; }
    MailViewing::MailHtmlPage* htmlPage() const { return page_; }
    QTableView* attachmentList() const { return partsView_; }
    int findPosition() const { return findPosition_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    void buildMenus();
    void buildPanes();
    void fileMenuAboutToShow();
    bool htmlReady();
    void unloaded();

    HyoujiMainForm& main_;
    QWidget* startWindow_;
    std::unique_ptr<MailForm> form_;
    std::unique_ptr<MailEasyOutModule::MailViewWidgets> boxes_;
    QWidget* area_ = nullptr;
    QPlainTextEdit* source_ = nullptr;
    QFrame* splitter_ = nullptr;
    QFrame* dragBar_ = nullptr;
    QTextEdit* summary_ = nullptr;
    QTextEdit* text_ = nullptr;
    QWebEngineView* html_ = nullptr;
    MailViewing::MailHtmlPage* page_ = nullptr;
    MailEasyOutModule::MailPartList* partsView_ = nullptr;
    QComboBox* findCombo_ = nullptr;
    QHash<QString, QAction*> tools_;
    QMenu* fileMenu_ = nullptr;
    QMenu* partsMenu_ = nullptr;
    QAction* chgAction_ = nullptr;
    QAction* speakAction_ = nullptr;
    QAction* browserAction_ = nullptr;
    QAction* writeMailAction_ = nullptr;
    QAction* saveFileAction_ = nullptr;
    QAction* headerPaneAction_ = nullptr;
    MailFormLayout::Units units_;
    bool firstLayout_ = true;
    bool layoutBusy_ = false;
    bool dragging_ = false;
    bool headerPaneShown_ = false;
    bool htmlShown_ = false;
    bool finding_ = false;
    bool unloaded_ = false;
    bool deleteWhenWorkEnds_ = false;
    int dragBarTop_ = 0;
    int findPosition_ = 0;
    QRect savedPlace_;
};
