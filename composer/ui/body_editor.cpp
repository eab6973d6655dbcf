#include "composer/ui/body_editor.h"

#include "composer/ui/body_editor_script.h"
#include "composer/window/editor_commands.h"
#include "maillib/html/html_page_rules.h"
#include "maillib/html/html_plain_text.h"
#include "maillib/ui/mail_web_page.h"
#include "maillib/ui/web/page_watch.h"
#include "maillib/ui/web/still_copies.h"
#include "platform/cp932.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QGuiApplication>
#include <QInputDialog>
#include <QApplication>
#include <QLineEdit>
#include <QSet>
#include <QTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

namespace ComposeWindowUi {

namespace {

// The commands plain mode keeps: editing the text, and the colours the
// Settings menu offers in either mode (they change the look, not the text).
bool IsPlainCommand(const QString& command) {
    static const QStringList plain = {QStringLiteral("undo"),      QStringLiteral("redo"),
                                      QStringLiteral("copy"),      QStringLiteral("cut"),
                                      QStringLiteral("paste"),     QStringLiteral("selectAll"),
                                      QStringLiteral("delete"),    QStringLiteral("forwardDelete"),
                                      QStringLiteral("insertText"), QStringLiteral("foreColor"),
                                      QStringLiteral("backColor")};
    return plain.contains(command);
}

// A JavaScript string literal of the text.
QString JsText(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Nothing from the network: the document itself and local files under its
// base folder only, style sheets and SVG pictures stilled.
class LocalOnly : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    QString folder;
    QSet<QString> files;  // chosen pictures elsewhere
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl url = info.requestUrl();
        if (url.scheme() == QLatin1String("data") || url.scheme() == QLatin1String("qrc")) return;
        if (MailViewing::IsStilledCopy(url)) return;
        const QString file = url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
        const bool inFolder =
            !file.isEmpty() && !folder.isEmpty() && file.startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
        if (inFolder || (!file.isEmpty() && files.contains(file)))
            MailViewing::GiveStilled(info);
        else
            info.block(true);
    }
};

// The editor's page stays on the document it was given: its main frame goes
// only where the program's own load takes it, never where the document asks
// (a refresh, a redirect, a link or a form). A frame of the document loads
// nothing: another file's frames could refresh themselves for ever; the
// frames written in the document itself (srcdoc) show, sandboxed.
class EditorPage : public QWebEnginePage {
public:
    explicit EditorPage(QWebEngineProfile* profile) : QWebEnginePage(profile) {}
    BodyEditor* editor = nullptr;  // none while the page waits as the spare
    LocalOnly* interceptor = nullptr;
    EditorMirror* mirror = nullptr;
    int ownLoads = 0;  // documents set and not yet loaded

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (!isMainFrame) return false;
        if (ownLoads > 0 && type == NavigationTypeTyped) {
            --ownLoads;
            return true;
        }
        if (editor) emit editor->navigationRefused(url);
        return false;
    }
};

}  // namespace

// The object the page's script talks to. While the page waits as the spare
// it keeps what the page reported, for the editor that takes it.
class EditorMirror : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    BodyEditor* editor = nullptr;
    int sent = 0;
    int done = 0;
    bool pageReady = false;
    QString html;
    QString text;
    QVariantMap states;
    bool edited = false;

public slots:
    void report(const QString& html, const QString& text, const QVariantMap& states, bool edited, int doneCount) {
        done = doneCount;
        if (editor) {
            editor->mirrorReport(html, text, states, edited);
            return;
        }
        this->html = html;
        this->text = text;
        this->states = states;
        this->edited = edited;
    }
    void caret(const QVariantMap& states) {
        if (editor)
            editor->mirrorReport(editor->html_, editor->text_, states, editor->edited_);
        else
            this->states = states;
    }
    void ready() {
        if (editor)
            editor->pageReady();
        else
            pageReady = true;
    }
};

namespace {

// Gives up the spare page when it is this one.
void DropSpareIf(const EditorPage* page);

// A page with our script, the mirror and its channel, and the request
// filter; they all go with the page.
EditorPage* MakePage() {
    // Every compose window's page on the program's one private profile, so a
    // new window starts no browser context; what it may load is its own.
    auto* page = new EditorPage(MailWebPage::SharedPrivateProfile());
    page->interceptor = new LocalOnly(page);
    page->setUrlRequestInterceptor(page->interceptor);
    // Page scripts stay off (a forwarded mail's scripts never run); ours run
    // in the application world.
    MailWebPage::LockDown(page->settings());

    QWebEngineScript script;
    script.setName(QStringLiteral("kivo-editor"));
    script.setSourceCode(BodyEditorScript());
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);

    // A page that costs its process too much is stopped: an editor's shows
    // its text instead, a spare's is given up.
    auto* watch = new MailViewing::PageWatch(page);
    watch->stopped = [page](MailEasyOutModule::PageCost cost) {
        if (page->editor)
            page->editor->pageStopped(cost);
        else
            QTimer::singleShot(0, qApp, [page] { DropSpareIf(page); });
    };

    page->mirror = new EditorMirror(page);
    auto* channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("mirror"), page->mirror);
    page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    return page;
}

QUrl BaseUrl(const QString& folder) { return folder.isEmpty() ? QUrl() : QUrl::fromLocalFile(folder); }

// The spare page: once a window's editor has its first document in place,
// the next window's page is made and loaded with that same document while
// the family writes. It lives only while an editor does.
struct SparePage {
    EditorPage* page = nullptr;
    QString html;
    QString folder;
};
SparePage& Spare() {
    static SparePage spare;
    return spare;
}
int& LiveEditors() {
    static int count = 0;
    return count;
}

void DropSpare() {
    delete std::exchange(Spare().page, nullptr);
}

void DropSpareIf(const EditorPage* page) {
    if (Spare().page == page) DropSpare();
}

void PrepareSpare(const QString& html, const QString& folder) {
    if (LiveEditors() == 0 || Spare().page) return;
    EditorPage* page = MakePage();
    page->interceptor->folder = folder;
    ++page->ownLoads;
    page->setHtml(html, BaseUrl(folder));
    Spare() = {page, html, folder};
}

}  // namespace

BodyEditor::BodyEditor(QWidget* parent) : QWebEngineView(parent) {
    ++LiveEditors();
    // The spare page once it has its document in place, else a new one.
    EditorPage* page = nullptr;
    if (SpareReady()) {
        SparePage spare = std::exchange(Spare(), {});
        page = spare.page;
        spareHtml_ = std::move(spare.html);
        spareFolder_ = std::move(spare.folder);
        spareLoaded_ = true;
    } else {
        page = MakePage();
    }
    page->setParent(this);
    page->editor = this;
    page->mirror->editor = this;
    mirror_ = page->mirror;
    interceptor_ = page->interceptor;
    setPage(page);
}

BodyEditor::~BodyEditor() {
    // The page goes before its request filter (its child).
    delete page();
    if (--LiveEditors() == 0) DropSpare();
}

bool BodyEditor::SpareReady() { return Spare().page && Spare().page->mirror->pageReady; }

bool BodyEditor::SpareKept() { return Spare().page != nullptr; }

// The document the page holds is the one the rules were applied to: they
// (the policy with them) are taken off again before it goes anywhere (a
// mail, a memo, a template, the source view).
QString BodyEditor::documentHtml() const { return HtmlPageRules::TakenOff(html_); }

void BodyEditor::setDocument(const QString& given, const QString& baseFolder) {
    // Whatever the document came from (a forwarded mail, a file, the source
    // view), none of its frames can refresh itself, it stands still once
    // drawn, and it states the views' policy (no sheet from a data: address;
    // the editor's own script runs in its own world, which the policy leaves
    // alone).
    const QString html = HtmlPageRules::AppliedForEditing(given);
    folder_ = baseFolder;
    static_cast<LocalOnly*>(interceptor_)->folder = baseFolder;
    ready_ = false;
    ++documents_;
    queued_.clear();
    html_ = html;
    edited_ = false;
    mirror_->done = mirror_->sent;
    QString folder = baseFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    if (documents_ == 1) {
        firstHtml_ = html;
        firstFolder_ = folder;
    }
    if (std::exchange(spareLoaded_, false) && html == spareHtml_ && folder == spareFolder_) {
        // The spare page holds this document already: it is in place as if
        // just loaded, once the caller has queued what it wants done first.
        QMetaObject::invokeMethod(
            this,
            [this, document = documents_] {
                if (document != documents_) return;
                mirrorReport(mirror_->html, mirror_->text, mirror_->states, mirror_->edited);
                pageReady();
            },
            Qt::QueuedConnection);
        return;
    }
    ++static_cast<EditorPage*>(page())->ownLoads;
    page()->setHtml(html, BaseUrl(folder));
}

void BodyEditor::pageStopped(MailEasyOutModule::PageCost cost) {
    QString text = MailEasyOutModule::PageStoppedNote(cost, MailViewing::kMostProgramBytes) +
                   Cp932::decode(HtmlPlainText::Of(Cp932::encode(documentHtml())));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setDocument(QStringLiteral("<html><body><pre style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
                    QStringLiteral("</pre></body></html>"),
                folder_);
}

QString BodyEditor::plainText() const {
    QString text = text_;
    // The browser's text of an empty line is a no-break space; mail wants a
    // plain blank and CR LF line ends.
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void BodyEditor::pasteText(const QString& text) {
    run(QStringLiteral("__kivo.insertText(") + JsText(text) + QStringLiteral(");"));
}

void BodyEditor::insertAbove(const QString& text) {
    run(QStringLiteral("__kivo.insertAbove(") + JsText(text) + QStringLiteral(");"));
}

void BodyEditor::setHtmlCommandsEnabled(bool on) {
    htmlCommands_ = on;
    run(QStringLiteral("__kivo.setPlain(") + (on ? QStringLiteral("false") : QStringLiteral("true")) +
        QStringLiteral(");"));
}

void BodyEditor::setUseDivOnCarriageReturn(bool on) {
    divOnEnter_ = on;
    run(QStringLiteral("__kivo.divOnEnter(") + (on ? QStringLiteral("true") : QStringLiteral("false")) +
        QStringLiteral(");"));
}

bool BodyEditor::edited() const { return edited_; }

void BodyEditor::focus() {
    setFocus();
    run(QStringLiteral("__kivo.focus();"));
}

void BodyEditor::allowPicture(const QString& file) {
    static_cast<LocalOnly*>(interceptor_)->files.insert(QDir::cleanPath(file));
}

void BodyEditor::contextMenuEvent(QContextMenuEvent* event) {
    // The window's own menus, never the browser's; none while the left
    // button is held as well.
    event->accept();
    if (QGuiApplication::mouseButtons() & Qt::LeftButton) return;
    emit contextMenuWanted(event->globalPos());
}

void BodyEditor::controlExec(int number, const QString& input) {
    const QString command = ComposeWindow::BrowserCommandOf(number);
    if (command.isEmpty()) return;
    if (command == QLatin1String("kivoFind")) {
        // The page's own find: the next hit of the text asked for.
        bool ok = false;
        const QString text = QInputDialog::getText(this, QStringLiteral("検索"), QStringLiteral("検索文字"),
                                                   QLineEdit::Normal, QString(), &ok);
        if (ok && !text.isEmpty()) page()->findText(text);
        return;
    }
    execCommand(command, input);
}

ComposeWindow::CommandStatus BodyEditor::controlStatus(int number) const {
    const QString command = ComposeWindow::BrowserCommandOf(number);
    return command.isEmpty() ? ComposeWindow::CommandStatus::Unsupported : queryStatus(command);
}

QString BodyEditor::controlValue(int number) const {
    return values_.value(ComposeWindow::BrowserCommandOf(number));
}

void BodyEditor::setBrowseMode(bool on) {
    run(QStringLiteral("__kivo.browse(") + (on ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(");"));
}

void BodyEditor::setBodyAttribute(const QString& name, const QString& value) {
    run(QStringLiteral("__kivo.bodyAttribute(") + JsText(name) + QStringLiteral(", ") + JsText(value) + QStringLiteral(");"));
}

void BodyEditor::execCommand(const QString& command, const QString& value) {
    if (!htmlCommands_ && !IsPlainCommand(command)) return;
    run(QStringLiteral("__kivo.command(") + JsText(command) + QStringLiteral(", ") + JsText(value) +
        QStringLiteral(");"));
}

ComposeWindow::CommandStatus BodyEditor::queryStatus(const QString& command) const {
    if (!htmlCommands_ && !IsPlainCommand(command)) return ComposeWindow::CommandStatus::Disabled;
    return ComposeWindow::CommandStatusOf(states_.value(command, 0));
}

bool BodyEditor::busy() const { return !ready_ || mirror_->done < mirror_->sent; }

void BodyEditor::askState() { run(QString()); }

void BodyEditor::run(const QString& script) {
    ++mirror_->sent;
    if (!ready_ || holding_) {
        queued_ << script;
        return;
    }
    send({script});
}

void BodyEditor::send(const QStringList& scripts) {
    // One call and one report for them all; each runs even when one before
    // it fails.
    QString body;
    for (const QString& script : scripts) body += QStringLiteral("try {") + script + QStringLiteral("} catch (e) {}");
    page()->runJavaScript(QStringLiteral("__kivo.exec(") + QString::number(mirror_->sent) +
                              QStringLiteral(", function () {") + body + QStringLiteral("});"),
                          QWebEngineScript::ApplicationWorld);
}

void BodyEditor::pageReady() {
    // What waited for the page and what the new document asks for at once
    // (the default font) go to the page together.
    const int document = documents_;
    holding_ = true;
    emit documentComplete();
    holding_ = false;
    // A new document set meanwhile waits for its own page.
    if (document != documents_) return;
    ready_ = true;
    // A new document becomes editable with the editor's modes; then what
    // waited, in the same call, before any key can come between.
    const QString modes = QStringLiteral("__kivo.editable(); __kivo.setPlain(") + (htmlCommands_ ? "false" : "true") +
                          QStringLiteral("); __kivo.divOnEnter(") + (divOnEnter_ ? "true" : "false") +
                          QStringLiteral(");");
    QStringList queued = std::exchange(queued_, {});
    if (queued.isEmpty()) {
        // Nothing outstanding: the new page's count starts again at nought.
        mirror_->done = mirror_->sent;
        page()->runJavaScript(modes, QWebEngineScript::ApplicationWorld);
        askSpare();
        return;
    }
    queued.prepend(modes);
    send(queued);
}

void BodyEditor::mirrorReport(const QString& html, const QString& text, const QVariantMap& states, bool edited) {
    html_ = html;
    text_ = text;
    edited_ = edited;
    states_.clear();
    values_.clear();
    for (auto it = states.begin(); it != states.end(); ++it) {
        if (it.key().startsWith(QLatin1String("value:")))
            values_.insert(it.key().mid(6), it.value().toString());
        else
            states_.insert(it.key(), it.value().toInt());
    }
    emit mirrorChanged();
    askSpare();
}

void BodyEditor::askSpare() {
    // The first document in place: the next window's page is made meanwhile.
    if (spareAsked_ || documents_ != 1 || busy()) return;
    spareAsked_ = true;
    QTimer::singleShot(0, qApp, [html = firstHtml_, folder = firstFolder_] { PrepareSpare(html, folder); });
}

}  // namespace ComposeWindowUi

#include "body_editor.moc"
