// A compose window's rules with a recording editor and links, in a program
// folder of the test's own with one account ("太郎" <taro@example.jp>) and a
// user row pairing mother@example.org with hanako@example.jp.
#pragma once

#include "composer/window/mail_send_frm.h"
#include "tests/support/temp_program_folder.h"

#include <QHash>
#include <QStringList>

#include <ostream>
#include <vector>

// Failures print the texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace composetest {

class RecordingEditor : public ComposeWindow::BodyEditorPort {
public:
    QString html;
    QString text;
    QStringList pasted;
    QStringList above;  // put above the document's text
    bool htmlCommands = true;
    bool userEdited = false;

    QString documentHtml() const override { return html; }
    void setDocument(const QString& document, const QString&) override { html = document; }
    QString plainText() const override { return text; }
    void pasteText(const QString& t) override { pasted << t; }
    void insertAbove(const QString& t) override { above << t; }
    void setHtmlCommandsEnabled(bool on) override { htmlCommands = on; }
    void setUseDivOnCarriageReturn(bool) override {}
    bool edited() const override { return userEdited; }
    void focus() override {}
    void allowPicture(const QString& file) override { allowed << file; }
    // The control commands run, as "number input"; statuses and values to answer.
    QStringList commands;
    QHash<int, ComposeWindow::CommandStatus> statuses;
    QHash<int, QString> values;
    QStringList allowed;
    bool browse = false;
    QHash<QString, QString> bodyAttributes;
    void controlExec(int number, const QString& input) override {
        commands << (input.isEmpty() ? QString::number(number) : QString::number(number) + u' ' + input);
    }
    ComposeWindow::CommandStatus controlStatus(int number) const override {
        return statuses.value(number, ComposeWindow::CommandStatus::Unsupported);
    }
    QString controlValue(int number) const override { return values.value(number); }
    void setBrowseMode(bool on) override { browse = on; }
    void setBodyAttribute(const QString& name, const QString& value) override { bodyAttributes[name] = value; }
};

// What the links saw.
struct Seen {
    QStringList questions;
    QStringList notices;
    std::vector<CompanionRecord> written;
    std::vector<CompanionRecord> notified;
    std::vector<ComposeWindow::Field> focused;
};

class ComposeFixture {
public:
    ComposeFixture();
    ~ComposeFixture();

    // A base mail in 受信/ ("" a missing one).
    QString putMail(const QString& name, const QByteArray& bytes) const;
    // The "Send" line of a request.
    static QString SendLine(const QString& filePath, int mode, int sentFlag, const QString& senderAddress = {},
                            const QString& option = {}, const QString& to = {}, const QString& from = {});

    ComposeWindow::ComposeLinks links();

    kivotest::TempProgramFolder folder;
    RecordingEditor editor;
    Seen seen;
    int answer = 6;        // every question's answer
    bool writeOk = true;   // the writer's result
    QString handOverFailure;  // the hand-over's failure ("" handed over)
    bool quit = false;     // the main program ordered the end
    bool last = true;      // this is the last window
    int composeMode = 0;   // the composer-wide HTML mode
    bool browser = true;   // the browser engine runs (not as root)
};

}  // namespace composetest
