// The views of an opened mail over plain Qt text widgets: body, header
// summary and source (any may be missing), and the part list over the part
// table. The display files are made by the windowless code; these only show.
#pragma once

#include "maillib/mime/mail_view_boxes.h"
#include "maillib/ui/pane_paragraphs.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTextEdit>

#include <functional>

class QMenu;
class Table;
class TableModel;

namespace MailEasyOutModule {

class MailViewWidgets : public MailViewBoxes {
public:
    MailViewWidgets(QTextEdit* body, QTextEdit* header, QTextEdit* source);
    // A source pane that lays out only the lines it shows (SourcePane).
    MailViewWidgets(QTextEdit* body, QTextEdit* header, QPlainTextEdit* source);

    bool bodyEnabled() const override;
    void setBodyEnabled(bool on) override;
    bool headerEnabled() const override;
    void setHeaderEnabled(bool on) override;
    void setHeaderText(const QString& text) override;
    void clearBody() override;
    void insertBodyText(const QString& text) override;
    void insertBodyTextFirst(const QString& text) override;
    void setBodyRichText(const QString& text) override;
    void moveBodyCaretToStart() override;
    void setSourceText(const QString& text) override;
    void setSourceEnabled(bool on) override;
    void moveSourceCaretToStart() override;
    // Pending window events run once per part, so a long mail keeps the
    // window alive.
    void partDone() override;
    void showError(const QString& description) override;

private:
    QPointer<QTextEdit> body_;
    QPointer<QTextEdit> header_;
    QPointer<QTextEdit> source_;
    QPointer<QPlainTextEdit> plainSource_;
    // The body's last paragraph, which the next text joins.
    PaneParagraphs::OpenParagraph bodyOpen_;
};

// The list of a mail's listed parts (TmpListView), hidden until it has a
// part table to show. Rows are whole and not edited; the rows selected in it
// are the rows selected in the table, where the commands read them.
class MailPartList : public QTableView {
    Q_OBJECT
public:
    explicit MailPartList(QWidget* parent = nullptr);

    // Shows the part table; a double click on a row calls open with the
    // row (1-based), the right button pops up menu.
    void showParts(Table* parts, std::function<void(int row)> open, QMenu* menu);
    TableModel* partsModel() const { return model_; }

private:
    Table* parts_ = nullptr;
    TableModel* model_ = nullptr;
    std::function<void(int row)> open_;
    bool fitPending_ = false;
};

// A read-only text pane of a shown mail: plain text, wrapped at its width,
// selectable by mouse and keyboard (so a reader can select an address).
QTextEdit* ReadOnlyPane(QWidget* parent, const char* name);
// The same for a whole mail's source: a megabyte of it is laid out a screen
// at a time as it is scrolled, never all at once while the window opens.
QPlainTextEdit* SourcePane(QWidget* parent, const char* name);
// A pane's whole text, in paragraphs of bounded length (PaneParagraphs).
void PaneTextSet(QTextEdit* pane, const QString& text);
// The pane's text, and its selected text, as the mail has it: "\n" for its
// line ends, none where a long line was cut for the pane.
QString PanePlainText(const QTextEdit* pane);
QString SelectedPlainText(const QTextEdit* pane);
// The busy cursor over the whole program, on or off.
void BusyCursorSet(bool busy);

// Installs the windows the attachment code asks through: the save dialog,
// opening a file with its program (xdg-open; a program the user names when
// none is associated), the message box, the busy cursor, and the icons of
// listed parts by their file type.
void InstallAttachmentWindows();

}  // namespace MailEasyOutModule
