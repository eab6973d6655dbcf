// The mailbox window's fixed menus: File, View and Help around the menus of
// the shown node, and the two range entries of the tree menu.
#include "mailbox/ui/frame/tree_form_window.h"

#include "foundation/files/base_files.h"
#include "foundation/files/program_folder.h"
#include "foundation/text/station_clock.h"
#include "foundation/text/version_text.h"
#include "foundation/ui/msg_out_module.h"
#include "mailbox/frame/tree_form_settings.h"
#include "mailbox/menus/window_menus.h"
#include "mailbox/ui/chart/chart_menu_bar.h"
#include "mailbox/ui/view/mail_view_panes_widget.h"
#include "maillib/companions/main_options.h"
#include "proxy/core/main_form_port.h"
#include "proxy/core/work_lock.h"
#include "settings/mailchk/mailchk_dialog.h"
#include "settings/ui/range_set_form.h"
#include "store/requests/companion_asks.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/mailchk_form_show.h"
#include "store/tree/node_keys.h"
#include "store/tree/tree_lists.h"
#include "store/tree/tree_nodes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int kIconStop = 1;
constexpr int kIconExclamation = 3;
constexpr int kIconInformation = 4;
constexpr int kModal = 1;

// The menu owns the action. The object name identifies an entry apart from its caption.
QAction* AddEntry(QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

}  // namespace

// Needs treeMenu_ to exist: the File menu goes in before it on the bar, and the two range entries
// are added at its end. View and Help are appended after whatever menus the bar holds by then. A
// second call would add the menus and entries again, so one call per window is the limit.
void TreeFormWindow::windowMenusMake() {
    fileMenu_ = new QMenu(QStringLiteral("ﾌｧｲﾙ(&F)"), this);
    fileMenu_->setObjectName(QStringLiteral("M_F"));
    menuBar()->insertMenu(treeMenu_->menuAction(), fileMenu_);
    QMenu* f = fileMenu_;
    // Builds the handler for one list command. The command is captured by value, because the
    // parameter is gone by the time the entry is clicked.
    auto listCommand = [this](ListCommand which) { return [this, which] { routines_.Run(which); }; };
    fileRenew_ = AddEntry(f, QStringLiteral("M_F_Renew"), QStringLiteral("更新(&R)"));
    connect(fileRenew_, &QAction::triggered, this, [] { TreeModule::SaveTreeLists(); });
    connect(AddEntry(f, QStringLiteral("M_F_Backup"), QStringLiteral("ﾒｰﾙ自動振分(&D)")), &QAction::triggered, this,
            [this] { form_.MailFuriwakeMenu(); });
    // As the tool bar's settings button: the page the dialog last closed on.
    connect(AddEntry(f, QStringLiteral("M_F_Set"), QStringLiteral("設定(&M)")), &QAction::triggered, this,
            [] { TreeModule::MailchkFormShow(MailchkState::ReopenPage); });
    f->addSeparator();
    connect(AddEntry(f, QStringLiteral("M_F_NewAcount"), QStringLiteral("ｱｶｳﾝﾄ新規登録(&A)")), &QAction::triggered,
            this, listCommand(ListCommand::AcountNew));
    connect(AddEntry(f, QStringLiteral("M_F_NewUser"), QStringLiteral("ﾕｰｻﾞｰ新規登録(&U)")), &QAction::triggered,
            this, [this] { newEntryCommand(1); });
    connect(AddEntry(f, QStringLiteral("M_F_NewGroup"), QStringLiteral("ｸﾞﾙｰﾌﾟ新規作成(&G)")), &QAction::triggered,
            this, [this] { newEntryCommand(0); });
    connect(AddEntry(f, QStringLiteral("M_F_NewMailer"), QStringLiteral("ﾒｰﾗｰ登録(&M)")), &QAction::triggered, this,
            listCommand(ListCommand::MailerAutoRegist));
    connect(AddEntry(f, QStringLiteral("M_F_NewMail"), QStringLiteral("新規メール作成(&N)")), &QAction::triggered,
            this, [] { TreeModule::MailMakeReq(0, QString(), QString(), QString(), QString()); });
    f->addSeparator();
    fileRecv_ = AddEntry(f, QStringLiteral("M_F_RECV"), QStringLiteral("ﾒｰﾙ受信(&P)"));
    // The main form is asked for at each click, not kept: it may be missing, and the click then
    // does nothing. Sending works the same way.
    connect(fileRecv_, &QAction::triggered, this, [] {
        if (MainFormPort* main = ProxyModule::MainForm()) main->RecvClick();
    });
    fileSend_ = AddEntry(f, QStringLiteral("M_F_SEND"), QStringLiteral("ﾒｰﾙ送信(&S)"));
    connect(fileSend_, &QAction::triggered, this, [] {
        if (MainFormPort* main = ProxyModule::MainForm()) main->SendClick();
    });
    connect(AddEntry(f, QStringLiteral("M_F_DENGON"), QStringLiteral("伝言板アクセス(&B)")), &QAction::triggered, this,
            &TreeFormWindow::BoardOpen);
    f->addSeparator();
    QMenu* imports = f->addMenu(QStringLiteral("ｲﾝﾎﾟｰﾄ(&I)"));
    imports->setObjectName(QStringLiteral("M_F_I"));
    connect(AddEntry(imports, QStringLiteral("M_F_IN_Mail"), QStringLiteral("ﾒｰﾙ(&M)")), &QAction::triggered, this,
            [this] { form_.MailImportMenu(); });
    connect(AddEntry(imports, QStringLiteral("M_F_IN_Pet"), QStringLiteral("友達帳(PostPet形式)(&T)")),
            &QAction::triggered, this, [this] { importCommand(form_.hooks().friendBookImport); });
    connect(AddEntry(imports, QStringLiteral("M_F_IN_Add"), QStringLiteral("ｱﾄﾞﾚｽ帳(CSV形式)(&A)")),
            &QAction::triggered, this, [this] { importCommand(form_.hooks().csvAddressImport); });
    connect(AddEntry(imports, QStringLiteral("M_F_IN_Mailer"), QStringLiteral("ﾒｰﾗｰ(Pexo形式)(&P)")),
            &QAction::triggered, this, [this] { PexoMailerImport(true); });
    filePrint_ = AddEntry(f, QStringLiteral("M_F_Print"), QStringLiteral("印刷(&P)"));
    connect(filePrint_, &QAction::triggered, this, &TreeFormWindow::M_F_Print_Click);
    f->addSeparator();
    connect(AddEntry(f, QStringLiteral("M_F_ReBuild"), QStringLiteral("なんかへん(&R)")), &QAction::triggered, this,
            &TreeFormWindow::M_F_ReBuild_Click);
    f->addSeparator();
    connect(AddEntry(f, QStringLiteral("M_F_End"), QStringLiteral("終了(&X)")), &QAction::triggered, this,
            &TreeFormWindow::M_F_End_Click);
    // The enabled states are worked out each time the menu opens, so a change of the open node
    // needs no update of the entries in between.
    connect(fileMenu_, &QMenu::aboutToShow, this, &TreeFormWindow::fileMenuOpen);

    // The two range entries close the tree menu.
    treeMenu_->addSeparator();
    connect(AddEntry(treeMenu_, QStringLiteral("M_S_Hyouji"), QStringLiteral("ﾒｰﾙ表示範囲(&A)")),
            &QAction::triggered, this, &TreeFormWindow::M_S_Hyouji_Click);
    connect(AddEntry(treeMenu_, QStringLiteral("M_S_Pack"), QStringLiteral("圧縮表示範囲(&P)")), &QAction::triggered,
            this, &TreeFormWindow::M_S_Pack_Click);

    viewMenu_ = menuBar()->addMenu(QStringLiteral("表示(&W)"));
    viewMenu_->setObjectName(QStringLiteral("M_H"));
    const QString viewCaptions[3] = {QStringLiteral("大きいｱｲｺﾝ(&L)"), QStringLiteral("一覧(&L)"),
                                     QStringLiteral("詳細(&D)")};
    // The entries are checkable but form no action group. Qt flips the clicked entry's own check
    // before the handler runs, so clicking the current mode unchecks it; listViewModeSet then
    // checks it again and unchecks the other two.
    for (int mode = 0; mode < 3; ++mode) {
        viewModes_[size_t(mode)] = AddEntry(viewMenu_, QStringLiteral("M_H_View%1").arg(mode), viewCaptions[mode]);
        viewModes_[size_t(mode)]->setCheckable(true);
        connect(viewModes_[size_t(mode)], &QAction::triggered, this, [this, mode] {
            listViewModeSet(mode);
            listView_->setFocus();
            viewButtonPress(mode);
        });
    }
    viewMenu_->addSeparator();
    viewSpeed_ = AddEntry(viewMenu_, QStringLiteral("M_H_Speed"), QStringLiteral("表示ｽﾋﾟｰﾄﾞ優先"));
    viewPacked_ = AddEntry(viewMenu_, QStringLiteral("M_H_PressHyouji"), QStringLiteral("圧縮/削除予定ﾒｰﾙも含めて表示"));
    viewFindOut_ = AddEntry(viewMenu_, QStringLiteral("M_H_FindOut"), QStringLiteral("検索結果画面表示"));
    for (QAction* flag : {viewSpeed_, viewPacked_, viewFindOut_}) flag->setCheckable(true);
    // The handlers name the setting itself, which viewFlagToggle takes by reference and flips. The
    // last argument allows a refill of the open node; the search window's flag does not ask for
    // one.
    connect(viewSpeed_, &QAction::triggered, this, [this] { viewFlagToggle(form_.settings().treeSpeedMode, true); });
    connect(viewPacked_, &QAction::triggered, this,
            [this] { viewFlagToggle(MainOptions::Current().packedShown, true); });
    connect(viewFindOut_, &QAction::triggered, this,
            [this] { viewFlagToggle(form_.settings().findOutWindowMode, false); });
    viewMenu_->addSeparator();
    viewBars_[0] = AddEntry(viewMenu_, QStringLiteral("M_H_TSB0"), QStringLiteral("ﾂｰﾙﾊﾞｰ表示(&T)"));
    viewBars_[1] = AddEntry(viewMenu_, QStringLiteral("M_H_TSB1"), QStringLiteral("ｽﾃｰﾀｽﾊﾞｰ表示(&S)"));
    for (int index = 0; index < 2; ++index) {
        viewBars_[size_t(index)]->setCheckable(true);
        viewBars_[size_t(index)]->setChecked(true);
        connect(viewBars_[size_t(index)], &QAction::triggered, this, [this, index] { M_H_TSB_Click(index); });
    }
    connect(viewMenu_, &QMenu::aboutToShow, this, &TreeFormWindow::viewMenuOpen);

    helpMenu_ = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    helpMenu_->setObjectName(QStringLiteral("M_Help"));
    connect(AddEntry(helpMenu_, QStringLiteral("M_Help_Out0"), QStringLiteral("目次(&C)")), &QAction::triggered, this,
            [this] { M_Help_Out_Click(0); });
    connect(AddEntry(helpMenu_, QStringLiteral("M_Help_Out1"), QStringLiteral("ﾍﾙﾌﾟの使い方(&U)")),
            &QAction::triggered, this, [this] { M_Help_Out_Click(1); });
    helpMenu_->addSeparator();
    connect(AddEntry(helpMenu_, QStringLiteral("M_Help_Ver"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)")),
            &QAction::triggered, this, &TreeFormWindow::M_Help_Ver_Click);
}

void TreeFormWindow::fileMenuOpen() {
    const WindowMenus::FileMenuStates states =
        WindowMenus::FileMenuOpen(WindowMenus::FileMenuInputsNow(lists_.OpenNodeKind));
    fileRenew_->setEnabled(states.renew);
    fileRecv_->setEnabled(states.receive);
    fileSend_->setEnabled(states.send);
    filePrint_->setEnabled(states.print);
}

void TreeFormWindow::viewMenuOpen() {
    const TreeFormSettings& settings = form_.settings();
    viewSpeed_->setChecked(settings.treeSpeedMode);
    viewFindOut_->setChecked(settings.findOutWindowMode);
    // The mail-check settings change this one too.
    viewPacked_->setChecked(MainOptions::Current().packedShown);
}

// flag refers to the live setting, so the flip is the change itself, and viewMenuOpen then copies
// it to the checks. The open node is refilled only if refills is set and ToggleRefills agrees for
// the fixed node above it, found by index, then key, then position.
void TreeFormWindow::viewFlagToggle(bool& flag, bool refills) {
    flag = !flag;
    viewMenuOpen();
    const int fixed = FixedNodes::PositionOfKey(folders_.tree().key(lists_.OpenFixedIndex));
    if (refills && WindowMenus::ToggleRefills(fixed)) form_.OpenNodeRefresh();
}

// For a mode from 0 to 2 one entry ends up checked: mode 1 gives unchecked, checked, unchecked. A
// null entry is passed over. The list itself gets a view value converted from the mode, not the
// mode number.
void TreeFormWindow::listViewModeSet(int mode) {
    viewMode_ = mode;
    for (int m = 0; m < 3; ++m)
        if (viewModes_[size_t(m)]) viewModes_[size_t(m)]->setChecked(m == mode);
    shown_.setViewMode(TreeFormStore::ViewValueOfMode(mode));
}

// The shown mail through the print dialog; the print button is off meanwhile.
void TreeFormWindow::M_F_Print_Click() {
    // An empty list has no mail to print. The button comes back after Print returns, whatever its
    // outcome.
    if (shown_.rowCount() == 0) return;
    const int button = toolbar_.kept(ToolKept::kPrint);
    toolbar_.setEnabled(button, false);
    panes_->Print();
    toolbar_.setEnabled(button, true);
}

void TreeFormWindow::M_H_TSB_Click(int index) {
    TreeFormSettings& settings = form_.settings();
    // A reference, so the flip below changes the setting itself. The layout runs again after
    // barsShow, with the values kept in laidOut_, because a bar that appears or goes changes the
    // space left for the rest.
    bool& shown = index == 0 ? settings.toolbarShown : settings.statusBarShown;
    shown = !shown;
    viewBars_[size_t(index)]->setChecked(shown);
    barsShow(settings.toolbarShown, settings.statusBarShown);
    layOut(laidOut_.x(), laidOut_.y());
}

void TreeFormWindow::M_Help_Out_Click(int index) {
    // The file is checked first, so a missing one gets its own message; the second message is for
    // a file that is there but that the platform cannot open.
    const QString helpFile = ProgramFolder() + WindowMenus::kHelpFile;
    if (!BaseModule::FileExists(helpFile)) {
        MsgOutModule::MsgOk(WindowMenus::kNoHelpText, kIconExclamation, 0, kModal);
        return;
    }
    // The platform's viewer shows the help file; it has no help on help of
    // its own, so both entries open the file.
    (void)index;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile)))
        MsgOutModule::MsgOk(QStringLiteral("ヘルプを表示できません: ") + helpFile, kIconStop, 0, kModal);
}

// A version tool that exists and starts replaces the message box; if it is missing or does not
// start, the box below is shown.
void TreeFormWindow::M_Help_Ver_Click() {
    const QString tool = BinaryFolder() + WindowMenus::kVersionTool;
    if (BaseModule::FileExists(tool) && QProcess::startDetached(tool, {})) return;
    // mid(1) and chopped(1) drop the first and last character, so the text must have at least two:
    // "(1.2.3)" would become "1.2.3" and give 1, 2 and 3. A part that is missing or not a number
    // counts as 0, so "(1.2)" would give 1, 2 and 0.
    const QString numbers = AllDEF::VersionTextGet(QString()).mid(1).chopped(1);
    const QStringList parts = numbers.split(u'.');
    const QString product =
        QCoreApplication::applicationName().isEmpty() ? QStringLiteral("KivoMail") : QCoreApplication::applicationName();
    MsgOutModule::MsgOk(WindowMenus::VersionText(product, parts.value(0).toInt(), parts.value(1).toInt(),
                                                 parts.value(2).toInt()),
                        kIconInformation, 0, kModal);
}

void TreeFormWindow::M_F_End_Click() {
    // A click while the program is already ending does nothing, nor does one that EndOkChk turns
    // down; -1 is its yes. Settings are saved only past both tests, and before the end is queued.
    if (MainRun::State().endingFlag != 0 || ProxyModule::EndOkChk() != -1) return;
    form_.SettingsSave();
    // The end deletes this window with its menus; run inside the menu's
    // handler it would pull the menu from under QMenu, which goes on writing
    // to it after the command returns. It runs once the menu is done.
    QTimer::singleShot(0, qApp, [] {
        // The handler captures nothing of this window and has the application as its context, so
        // it runs even if the window goes first.
        if (MainFormPort* main = ProxyModule::MainForm()) main->EndClick();
    });
}

void TreeFormWindow::M_S_Hyouji_Click() {
    TreeFormSettings& settings = form_.settings();
    // The dialog edits 16-bit copies, so a cancel leaves the settings untouched.
    qint16 start = qint16(settings.mailShowRange[0]);
    qint16 length = qint16(settings.mailShowRange[1]);
    if (!RangeSetForm::AskMailRange(start, length, this)) return;
    // The range is held twice, in the settings and in folders_, and both copies are set before
    // treeRangeChange runs. The chart menu comes last, as its captions are made from the settings.
    settings.mailShowRange = {start, length};
    folders_.rangeStart = start;
    folders_.rangeLength = length;
    treeRangeChange();
    chartMenu_->MakeChartMenu();
}

void TreeFormWindow::M_S_Pack_Click() {
    TreeFormSettings& settings = form_.settings();
    qint16 months = qint16(settings.packedShowMonths);
    if (!RangeSetForm::AskPackedMonths(months, this)) return;
    PackedMonthsSet(months);
}

// An unchanged number returns at once, without a rebuild. Otherwise both copies of the number are
// set before the rebuild, and nodes are followed by key, since an index may name another node
// afterwards. A change from 6 to 3 months, for example, can take away the packed node that is
// selected.
void TreeFormWindow::PackedMonthsSet(int months) {
    if (months == form_.settings().packedShowMonths) return;
    form_.settings().packedShowMonths = months;
    folders_.packedShowMonths = months;
    FolderTree& tree = folders_.tree();
    const QString kept = tree.key(tree.selected());
    folders_.packedMonthsRebuild(StationClock::Now().date());
    // Removed nodes renumber the ones made after them.
    lists_.OpenNodeIndex = tree.indexOfKey(lists_.OpenNodeKey);
    // A selection of another kind needs nothing here. A packed node that survived is selected
    // again at its new index; for one that is gone, with no index above 0, the list would go on
    // showing rows of a node that no longer exists, so they are cleared and the columns set with
    // -1.
    if (TreeModule::NodeKindOfKey(kept) == NodeKinds::kPacked) {
        const int again = TreeModule::NodeIndexOfKey(tree, kept);
        if (again > 0) {
            tree.select(again);
        } else {
            shown_.clearRows();
            lists_.mailColumnsSet(-1);
        }
    }
    chartMenu_->MakeChartMenu();
}
