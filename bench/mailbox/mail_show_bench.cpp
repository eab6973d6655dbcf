// Showing 1,000 mails one after another in the mail view's text pane (row,
// then the display files, then the pane), and showing them all again with the
// display files reused. Prints the median time per mail of each, and the
// median over the rounds of their ratio (again / first), wanted at most 1/3.
// Measured twice: the whole road, and the display files alone (no panes).
// The text pane's fill (the toolkit's document and its layout) costs the
// same on both shows, so the whole road's ratio stays above the files' own.
#include "bench/bench_mails.h"
#include "bench/bench_rounds.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "mailbox/view/mail_view.h"
#include "maillib/ui/mail_view_widgets.h"
#include "platform/cp932.h"
#include "tests/support/temp_program_folder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextEdit>

#include <cstdio>

namespace {

constexpr int kMails = 1000;
constexpr int kRounds = 5;

class TextPanes : public MailViewing::MailViewPanes {
public:
    TextPanes() {
        for (QTextEdit* pane : {&header, &body, &source}) {
            pane->setReadOnly(true);
            pane->setUndoRedoEnabled(false);
        }
    }
    // Without panes only the display files are written or read.
    MailEasyOutModule::MailViewBoxes* boxes() override { return withPanes ? &boxes_ : nullptr; }
    bool withPanes = true;
    void showTextPane() override {}
    void showSourcePane() override {}
    void showHtmlPane(const QString&) override {}
    void stopHtml() override {}
    void clearPanes() override { body.clear(); }
    QString headerText() const override { return header.toPlainText(); }
    QString bodyText() const override { return body.toPlainText(); }
    QString bodySelection() const override { return {}; }
    bool shiftPressed() override { return false; }
    void setBusy(bool) override {}

    QTextEdit header, body, source;

private:
    MailEasyOutModule::MailViewWidgets boxes_{&body, &header, &source};
};

class ListHost : public MailViewing::MailViewHost {
public:
    Table* mailList() override { return &list; }
    int selectedRow() override { return row; }
    int openNodeKind() const override { return 1; }
    Table list;
    int row = 0;
};

// A Japanese text part of about 20 KB and a small base64 attachment.
QByteArray benchMail(QRandomGenerator& random, int n) {
    QByteArray text = BenchMails::WithBody(random, {});
    text.prepend("\x1b$B$3$s$K$A$O\x1b(B\r\n");
    QByteArray attachment = QByteArray(3000, char(n)).toBase64();
    for (qsizetype at = 76; at < attachment.size(); at += 78) attachment.insert(at, "\r\n");
    return "From: taro@example.jp\r\nTo: hanako@example.jp\r\nSubject: mail " + QByteArray::number(n) +
           "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"bb\"\r\n\r\n"
           "--bb\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n\r\n" + text +
           "\r\n--bb\r\nContent-Type: application/octet-stream; name=\"data.bin\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" + attachment + "\r\n--bb--\r\n";
}

// Shows every row once; the median seconds per mail.
double showAll(ListHost& host, MailViewing::MailView& view, TextPanes& panes) {
    std::vector<double> each;
    each.reserve(kMails);
    for (int row = 1; row <= kMails; ++row) {
        host.row = row;
        QElapsedTimer timer;
        timer.start();
        view.MailListSelShow(0);
        each.push_back(timer.nsecsElapsed() / 1e9);
        if (panes.withPanes && panes.body.document()->isEmpty()) return -1;
    }
    std::sort(each.begin(), each.end());
    return each[each.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kivotest::TempProgramFolder folder;
    ListHost host;
    AllDEF::SetTableColumns(TableKinds::kMail, host.list);
    QRandomGenerator random(25);
    for (int n = 1; n <= kMails; ++n) {
        const QString msid = QStringLiteral("%1").arg(n, 32, 10, QLatin1Char('0'));
        folder.put(QStringLiteral("受信/") + msid, benchMail(random, n));
        const int row = host.list.addRow(QStringLiteral("mail %1").arg(n));
        host.list.setCell(row, MailRow::kMessageId, msid);
    }
    // The road to the text pane, then the display files alone for comparison.
    double roadRatio = 0;
    for (const bool withPanes : {true, false}) {
        TextPanes panes;
        panes.withPanes = withPanes;
        MailViewing::MailView view(panes, host);
        const char* what = withPanes ? "row -> display files -> text pane" : "display files only";
        Rounds first, again;
        for (int round = 1; round <= kRounds; ++round) {
            QDir(folder.file(QStringLiteral("WORK"))).removeRecursively();
            view.BoxClear();
            const double once = showAll(host, view, panes);
            view.BoxClear();
            const double twice = showAll(host, view, panes);
            if (once <= 0 || twice <= 0) {
                std::printf("round %d: a mail was not shown\n", round);
                return 1;
            }
            first.add(once);
            again.add(twice);
            std::printf("%s, round %d: first show %.3f ms per mail, again %.3f ms per mail\n", what, round,
                        once * 1e3, twice * 1e3);
            std::fflush(stdout);
        }
        const Rounds ratio = again.over(first);
        std::printf("%s: first show median %.3f ms per mail, again (display files reused) %.3f ms per mail\n", what,
                    first.median() * 1e3, again.median() * 1e3);
        std::printf("%s: median ratio %.3f (spread %.3f..%.3f; at most 0.333 wanted)\n", what, ratio.median(),
                    ratio.min(), ratio.max());
        if (withPanes) roadRatio = ratio.median();
    }
    return roadRatio <= 1.0 / 3 ? 0 : 2;
}
