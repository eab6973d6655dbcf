// Shows the settings windows on a real display and writes what they look
// like into the folder given as the argument: the four pages of the
// mail-check settings (mailchk-0.png .. mailchk-3.png), the ports, the spam
// lists, the desktop pet and the folder chooser (ports.png, spam.png, pet.png,
// chooser.png), the CSV address-book import (csvchg.png) and the ports opened
// from the mail-check settings (ports-from-mailchk.png), as the X server
// shows them (xwd). Prints a line
// "cut: <window> <control>" for every caption that does not fit its control
// or lies outside its window. Started by a test under Xvfb; the data folder
// is the test's.
#include "foundation/tables/item_form.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "maillib/companions/main_options.h"
#include "platform/program_start.h"
#include "platform/cp932.h"
#include "settings/ui/csv_chg_window.h"
#include "settings/ui/dup_tree_form.h"
#include "settings/ui/mailchk_form.h"
#include "settings/ui/meiwaku_set_form.h"
#include "settings/ui/pet_set_form.h"
#include "settings/ui/server_set_form.h"
#include "settings/ui/settings_dialogs.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "tests/support/x_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

// Handles events in slices of at most 20 ms until ms milliseconds have passed, so that windows are
// laid out and painted while the caller waits. With zero or less it returns without handling
// anything.
void Settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Every visible caption must fit its control and the control its window.
int ReportCuts(QWidget* window, const QString& name) {
    int cuts = 0;
    const QRect inside = window->rect();
    // Controls on a hidden page and empty captions are passed over. The control's corner is mapped
    // into the window's coordinates, however deeply it is nested, so its whole rectangle can be
    // compared with the window's.
    const auto check = [&](QWidget* w, const QString& text) {
        if (!w->isVisibleTo(window) || text.isEmpty()) return;
        const int needed = w->fontMetrics().horizontalAdvance(text);
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        // A label is measured by its bare text: one 80 pixels wide with a text of 95 is cut. A
        // button also needs room for its frame or tick box, so it is measured against its size
        // hint instead.
        const bool tooNarrow = w->width() < needed && !qobject_cast<QAbstractButton*>(w);
        const bool buttonCut = qobject_cast<QAbstractButton*>(w) && w->width() < w->sizeHint().width();
        if (tooNarrow || buttonCut || !inside.contains(at)) {
            std::printf("cut: %s %s\n", qPrintable(name), qPrintable(text));
            ++cuts;
        }
    };
    for (QLabel* label : window->findChildren<QLabel*>()) check(label, label->text());
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) check(button, button->text());
    return cuts;
}

// Leaves the window shown, so the caller hides it before the next one. A window not exposed within
// ten seconds is still photographed; the result tells only whether the picture was saved.
bool Shot(QWidget* window, const QString& file) {
    window->show();
    window->adjustSize();
    QElapsedTimer shown;
    shown.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) && shown.elapsed() < 10000) Settle(50);
    // Exposure only means that the window may paint now; the extra half second lets the painting
    // reach the X server before the shot.
    Settle(500);
    return kivotest::SaveServerShot(window->winId(), file);
}

}  // namespace

// Ends with 2 without a folder argument or when the preparation fails, 3 when a picture or the CSV
// file could not be made, 4 when the pictures are there but a caption is cut, and 0 otherwise. A
// cut caption does not stop the run, so one run reports them all.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2 || !ProgramStart::Prepare()) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    ItemForm data;
    data.Form_Load();
    Table* accounts = TableList(MailBoxes::kAcounts);
    for (const char* user : {"taro", "hanako"}) {
        const int row = accounts->addRow(QString::fromLatin1(user));
        accounts->setCell(row, 3, QStringLiteral("family.example.jp"));
        accounts->setCell(row, 8, QStringLiteral("0000"));
        // Four digits as long as the row is below 10: row 1 gives "0001".
        accounts->setCell(row, 9, QStringLiteral("000%1").arg(row));
    }
    // Bound by reference: the accounts chosen below are set in the object that Current() hands
    // out, not in a copy, and the same object goes to the four dialogs built from options.
    ProxyOptions& options = MainOptions::Current();
    // Two four-digit numbers, 0001 and 0002, joined without a separator.
    options.checkAccounts = QStringLiteral("00010002");
    int cuts = 0;

    MailchkForm mailchk(std::make_unique<MailchkDialog>(options, accounts, &data.WavList, QString(), SettingsCalls(),
                                                        MailchkAvailability{}));
    mailchk.start(1);
    for (int page = 0; page < 4; ++page) {
        mailchk.SSTab1->setCurrentIndex(page);
        if (!Shot(&mailchk, out + QStringLiteral("mailchk-%1.png").arg(page))) return 3;
        // The page stands in for the window here: captions are held against the page's own edges,
        // and what lies outside the tabs is not checked.
        cuts += ReportCuts(mailchk.SSTab1->currentWidget(), QStringLiteral("mailchk-%1").arg(page));
    }
    mailchk.hide();

    ServerSetForm ports(std::make_unique<ServerSetDialog>(options, SettingsCalls()));
    ports.start(ServerSetDialog::kBoth);
    if (!Shot(&ports, out + QStringLiteral("ports.png"))) return 3;
    cuts += ReportCuts(&ports, QStringLiteral("ports"));
    ports.hide();

    auto spamRules = std::make_unique<MeiwakuSetDialog>(options, SettingsCalls());
    // Filled in before the dialog is moved into the form, because spamRules is null after the
    // move.
    spamRules->lists[0].text = QStringLiteral("セール");
    MeiwakuSetForm spam(std::move(spamRules));
    spam.start(MeiwakuSetDialog::kFromSettings);
    spam.Regist_Com[0]->click();
    // item(0) is used without a null check, so the list must have a row by now; that is why the
    // rule text and the click come first.
    spam.WorkList[0]->item(0)->setCheckState(Qt::Checked);
    if (!Shot(&spam, out + QStringLiteral("spam.png"))) return 3;
    cuts += ReportCuts(&spam, QStringLiteral("spam"));
    spam.hide();

    PetSetForm pet(std::make_unique<PetSetDialog>(options, SettingsCalls(), true));
    pet.start();
    if (!Shot(&pet, out + QStringLiteral("pet.png"))) return 3;
    cuts += ReportCuts(&pet, QStringLiteral("pet"));
    pet.hide();

    FolderTree mailbox;
    TreeModule::FixedTreeMake(mailbox, QStringLiteral("Kivo Mail"), QStringLiteral("[05/14～05/20]"));
    // The returned index is the parent of the next folder, so TH-1001 lies one level below
    // TH-1000.
    const int family = mailbox.addNode(mailbox.fixedIndex(FixedNodes::kReceived), QStringLiteral("TH-1000"),
                                       QStringLiteral("家族からのお知らせ[3]"), QStringLiteral("家族からのお知らせ"));
    mailbox.addNode(family, QStringLiteral("TH-1001"), QStringLiteral("学校の連絡網[1]"), QStringLiteral("学校の連絡網"));
    DupTreeForm chooser(mailbox);
    chooser.setWindowTitle(QStringLiteral("［メールの移動先選択］"));
    // The key and the mode are set before startCom. The key names the deeper of the two added
    // folders.
    chooser.StartKey = QStringLiteral("TH-1001");
    chooser.ActMode = 1;
    chooser.startCom();
    if (!Shot(&chooser, out + QStringLiteral("chooser.png"))) return 3;
    cuts += ReportCuts(&chooser, QStringLiteral("chooser"));
    chooser.hide();

    QFile csv(out + QStringLiteral("book.csv"));
    if (!csv.open(QIODevice::WriteOnly)) return 3;
    // The rows hold the harder cases of a CSV file: a quoted address with a comma inside it, empty
    // telephone and address fields, and a comma closing each line.
    csv.write(Cp932::encode(u"表示名,メールアドレス,会社,部署,電話番号,住所,\r\n"
                            u"山田 太郎,taro@example.jp,会社,営業,03-1234-5678,\"東京都港区1-2-3,青山ビル\",\r\n"
                            u"鈴木 花子,hanako@example.jp,会社,総務,,,\r\n"));
    // Closed before loadFile, so that no bytes are still waiting in the buffer when the window
    // reads the file by its name.
    csv.close();
    CsvChgWindow csvChg(std::make_unique<CsvChgForm>(), {});
    csvChg.start(FixedNodes::Key(FixedNodes::kUserSettings));
    csvChg.loadFile(csv.fileName());
    // Each column is selected before its button is clicked. Columns 0, 1, 2 and 3 go to buttons 0,
    // 2, 4 and 4, so the last two share one button.
    for (int column : {0, 1, 2, 3}) {
        csvChg.OrgHeadList->setCurrentRow(column);
        csvChg.RegistCom[column < 2 ? 2 * column : 4]->click();
    }
    if (!Shot(&csvChg, out + QStringLiteral("csvchg.png"))) return 3;
    cuts += ReportCuts(&csvChg, QStringLiteral("csvchg"));
    csvChg.hide();

    // The ports as the family opens them: ｻｰﾊﾞｰ設定 on the modal mail-check
    // settings' 送受信 page, a modal dialog over a modal dialog.
    SettingsDialogs::Install(SettingsCalls(), {});
    bool fromMailchk = false;
    // Queued before MailchkFormShow, which does not return while its modal window is open: the
    // lambda runs inside that window's event loop.
    QTimer::singleShot(0, [&] {
        auto* settings = qobject_cast<MailchkForm*>(SettingsDialogs::MailchkWindow());
        if (!settings) return;
        settings->SSTab1->setCurrentWidget(settings->ServerSetCom->parentWidget());
        // The same step one level deeper: the click below blocks while the ports are open, so the
        // shot and the closing of the ports must be queued before it.
        QTimer::singleShot(0, [&] {
            auto* opened = settings->findChild<ServerSetForm*>();
            if (opened) fromMailchk = Shot(opened, out + QStringLiteral("ports-from-mailchk.png"));
            if (opened) opened->reject();
        });
        settings->ServerSetCom->click();
        // Reached once the ports are closed; closing the settings too lets MailchkFormShow return
        // to main.
        settings->reject();
    });
    SettingsDialogs::MailchkFormShow(1);
    // Still false when either window was not found or the shot was not saved. The captions of this
    // second ports window are not measured.
    if (!fromMailchk) return 3;
    return cuts == 0 ? 0 : 4;
}
