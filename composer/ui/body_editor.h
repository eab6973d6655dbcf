// The body editor of every compose window, plain or HTML: a WebEngine page in
// editing mode. A small script of ours, in the application world (the page's
// own scripts never run), reports every change of the document, its text and
// the command states at the caret over a web channel; every read here is a
// read of that mirror and never waits. Writes go to the page, queued until it
// is ready.
#pragma once

#include "composer/window/body_editor_port.h"
#include "maillib/mime/page_stopped.h"

#include <QHash>
#include <QStringList>
#include <QWebEngineView>

namespace ComposeWindowUi {

class EditorMirror;

class BodyEditor : public QWebEngineView, public ComposeWindow::BodyEditorPort {
    Q_OBJECT
public:
    explicit BodyEditor(QWidget* parent = nullptr);
    ~BodyEditor() override;

    QString documentHtml() const override;
    void setDocument(const QString& html, const QString& baseFolder) override;
    QString plainText() const override;
    void pasteText(const QString& text) override;
    void insertAbove(const QString& text) override;
    void setHtmlCommandsEnabled(bool on) override;
    void setUseDivOnCarriageReturn(bool on) override;
    bool edited() const override;
    void focus() override;
    void allowPicture(const QString& file) override;
    void controlExec(int number, const QString& input = QString()) override;
    ComposeWindow::CommandStatus controlStatus(int number) const override;
    QString controlValue(int number) const override;
    void setBrowseMode(bool on) override;
    void setBodyAttribute(const QString& name, const QString& value) override;

    // One of the page's editing commands (bold, fontName, insertHTML ...);
    // the HTML commands do nothing in plain mode.
    void execCommand(const QString& command, const QString& value = QString());
    // The four statuses of a command at the caret: 1 disabled, 3 enabled,
    // 7 on, 11 mixed; 0 for a command the page has not reported.
    ComposeWindow::CommandStatus queryStatus(const QString& command) const;
    bool htmlCommandsEnabled() const { return htmlCommands_; }
    // True while the page loads or a write has not come back in the mirror.
    bool busy() const;
    // Asks the page for its state again: busy() until it has answered, and
    // then every key the page took before the ask is in what it reported.
    void askState();
    // The page made for the next editor has its document in place; a page
    // is kept for it (only while an editor lives).
    static bool SpareReady();
    static bool SpareKept();
    // The page cost its process too much and was stopped (PageWatch): the
    // document becomes its text, first saying why.
    void pageStopped(MailEasyOutModule::PageCost cost);

signals:
    // The document was loaded and the script reports.
    void documentComplete();
    // The mirror changed (a report of the page).
    void mirrorChanged();
    // A right click with the left button up, at a global position.
    void contextMenuWanted(const QPoint& globalPos);
    // The document asked the page to go elsewhere; it stays.
    void navigationRefused(const QUrl& url);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class EditorMirror;
    void run(const QString& script);
    void send(const QStringList& scripts);
    void pageReady();
    void mirrorReport(const QString& html, const QString& text, const QVariantMap& states, bool edited);
    void askSpare();

    QObject* interceptor_;  // the page's request filter
    EditorMirror* mirror_;
    QString html_;
    QString folder_;  // the document's base folder
    QString text_;
    QHash<QString, int> states_;
    QHash<QString, QString> values_;  // the get commands' answers at the caret
    bool edited_ = false;
    bool ready_ = false;
    bool holding_ = false;  // writes wait to go with what is queued
    int documents_ = 0;     // documents set so far
    int pendingWrites_ = 0;
    QStringList queued_;
    bool htmlCommands_ = true;
    bool divOnEnter_ = true;
    // The page came as the spare, loaded with this document.
    bool spareLoaded_ = false;
    QString spareHtml_;
    QString spareFolder_;
    // The first document, which the spare for the next editor is loaded with.
    QString firstHtml_;
    QString firstFolder_;
    bool spareAsked_ = false;
};

}  // namespace ComposeWindowUi
