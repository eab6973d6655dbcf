// The mail view's panes in one widget for the mailbox window to hold: the
// header summary, the body (text, source or HTML, one at a time) and the
// attachment list, over the windowless MailView that fills them. The window
// places this widget; it calls the mail view through mailView().
#pragma once

#include "mailbox/view/mail_view.h"
#include "mailbox/view/mail_view_panes.h"
#include "maillib/ui/mail_view_widgets.h"

#include <QWidget>

#include <memory>

class QMenu;
class QStackedWidget;
class QTableView;
class QTextEdit;
class TableModel;

namespace MailViewing {

class MailHtmlPage;

// Where the window puts the panes, in the coordinates of this widget's
// parent; an empty attachment place hides the list.
struct PanePlaces {
    QRect header, body, html, attach;
};

class MailViewPanesWidget : public QWidget, public MailViewPanes {
    Q_OBJECT
public:
    explicit MailViewPanesWidget(MailViewHost& host, QWidget* parent = nullptr);
    ~MailViewPanesWidget() override;

    MailView& mailView() { return *view_; }

    QTextEdit* headerPane() const { return header_; }
    QTextEdit* textPane() const { return text_; }
    QTextEdit* sourcePane() const { return source_; }
    // Null until the first HTML mail is shown.
    MailHtmlPage* htmlPage() const { return page_; }
    QWidget* htmlPane() const { return html_; }
    QTableView* attachmentList() const { return parts_; }
    QMenu* textMenu() const { return textMenu_; }
    QMenu* attachmentMenu() const { return partsMenu_; }

    // From the first call the panes stand apart where the window says (the
    // widget covers them all; the gaps between them are the window's); the
    // body takes the HTML place while HTML is shown. Before it, they stack.
    void placePanes(const PanePlaces& places);
    bool htmlShown() const;
    bool hasAttachments() const;

    // The text the print command prints: the header framed as a title, then
    // the body text.
    QString PrintTextGet() const;
    // The print dialog, then the printout of PrintTextGet().
    void Print();
    // Looks for text in the pane in front (text or source) from start
    // (1-based); where the next search starts, 0 when not found.
    int FindInShownText(const QString& text, int start, int options);

    // MailViewPanes.
    MailEasyOutModule::MailViewBoxes* boxes() override { return &boxes_; }
    void showTextPane() override;
    void showSourcePane() override;
    void showHtmlPane(const QString& htmlFile) override;
    void stopHtml() override;
    void clearPanes() override;
    QString headerText() const override;
    QString bodyText() const override;
    QString bodySelection() const override;
    bool shiftPressed() override;
    void setBusy(bool busy) override;

signals:
    // The HTML pane was made, at the first HTML mail.
    void htmlPaneMade(QWidget* pane);

private:
    // Makes the HTML pane at its first use; false where the engine cannot run.
    bool htmlReady();
    void textMenuAboutToShow();
    void bodyShown(QWidget* pane);

    QTextEdit* header_;
    QTextEdit* text_;
    QTextEdit* source_;
    QWidget* html_;
    MailHtmlPage* page_;
    QStackedWidget* body_;
    MailEasyOutModule::MailPartList* parts_;
    TableModel* partsModel_ = nullptr;
    QMenu* textMenu_;
    QMenu* partsMenu_;
    MailEasyOutModule::MailViewWidgets boxes_;
    std::unique_ptr<MailView> view_;
    MailViewHost& host_;
    bool placed_ = false;
};

}  // namespace MailViewing
