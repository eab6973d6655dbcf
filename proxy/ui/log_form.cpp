#include "proxy/ui/log_form.h"

#include "foundation/channel/comm_log_line.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/base_texts.h"
#include "foundation/ui/base_events.h"
#include "foundation/ui/form_place.h"
#include "proxy/core/main_state.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMenuBar>

namespace {

// The horizontal extent of both lists, in letters W of the window's font.
constexpr int kExtentLetters = 168;
// Shown in place of a line break inside a line, so that the row keeps one
// line and what follows the break stays in sight.
const QString kLineBreakMark = QStringLiteral("\u21b5");

QString ShownText(QString text) {
    text.replace(QLatin1String("\r\n"), kLineBreakMark);
    text.replace(QLatin1Char('\r'), kLineBreakMark);
    text.replace(QLatin1Char('\n'), kLineBreakMark);
    return text;
}

// An account's caption: its domain, and its user name beside it when another
// listed account shares the domain.
QString AccountCaption(const Table& accounts, int row, const QList<int>& listedRows) {
    const QString domain = accounts.cell(row, AcountRow::kDomain);
    for (int other : listedRows) {
        if (other != row && accounts.cell(other, AcountRow::kDomain) == domain)
            return QStringLiteral("%1 (%2)").arg(domain, accounts.cell(row, AcountRow::kUserName));
    }
    return domain;
}

// The extent in pixels for the font; shaping its letters for every line
// showed in the time of a busy log.
int ExtentOf(const QFontMetrics& metrics, const QFont& font) {
    static QFont measured;
    static int extent = -1;
    if (extent < 0 || font != measured) {
        measured = font;
        extent = metrics.horizontalAdvance(QString(kExtentLetters, QLatin1Char('W')));
    }
    return extent;
}

// Adds a row of the text to the list; the row.
QListWidgetItem* AddLine(QListWidget* list, const QString& text, int itemData) {
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, itemData);
    // Every row is at least the extent wide and a long line wider still.
    const QFontMetrics metrics(list->font());
    const int extent = ExtentOf(metrics, list->font());
    item->setSizeHint(QSize(std::max(extent, metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth()),
                            metrics.height() + 2));
    list->addItem(item);
    return item;
}

}  // namespace

LogForm::LogForm(CommLogList& list, std::function<QString()> checkAccounts,
                 std::function<void()> logButtonsRelease, QWidget* parent)
    : QMainWindow(parent),
      list_(list),
      checkAccounts_(std::move(checkAccounts)),
      logButtonsRelease_(std::move(logButtonsRelease)) {
    setObjectName(QStringLiteral("LogForm"));
    setWindowTitle(QStringLiteral("通信ログ"));
    setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
    QMenu* file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    M_F_ReMenu = file->addAction(QStringLiteral("ﾒﾆｭｰ更新(&R)"));
    file->addSeparator();
    M_F_END = file->addAction(QStringLiteral("終了(&X)"));
    logMenu_ = menuBar()->addMenu(QStringLiteral("ﾛｸﾞ(&L)"));
    M_L_ALL = logMenu_->addAction(QStringLiteral("全て表示[常時更新](&A)"));
    logMenu_->addSeparator();
    M_L_IN = logMenu_->addAction(QStringLiteral("内部通信(&I)"));
    M_L_POP3 = logMenu_->addAction(QStringLiteral("POP3ｻｰﾊﾞｰ"));
    M_L_SMTP = logMenu_->addAction(QStringLiteral("SMTPｻｰﾊﾞｰ"));
    M_L_Acount << logMenu_->addAction(QStringLiteral("ｱｶｳﾝﾄ別"));
    accountSeparator_ = logMenu_->addSeparator();
    M_L_CLIPCOPY = logMenu_->addAction(QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ(&C)"));
    for (QAction* a : {M_L_ALL, M_L_IN, M_L_POP3, M_L_SMTP, M_L_Acount[0]}) a->setCheckable(true);
    M_L_Acount[0]->setVisible(false);

    auto* central = new QWidget(this);
    ComLogList = new QListWidget(central);
    KindLogList = new QListWidget(central);
    setCentralWidget(central);
    // Both lists fill the client area, one over the other; a line is shown
    // whole, the list scrolling sideways to its end.
    for (QListWidget* l : {ComLogList, KindLogList}) {
        l->setTextElideMode(Qt::ElideNone);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        l->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        l->clear();
    }
    auto* layout = new QGridLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ComLogList, 0, 0);
    layout->addWidget(KindLogList, 0, 0);
    KindLogList->hide();

    // Scrolling to a line lays the whole list out again at once: done for
    // each of the engine's lines it held the main program's thread (and the
    // requests queued behind those lines) for a busy session's time. The
    // list follows its last line once the lines of one pass are in.
    follow_.setSingleShot(true);
    follow_.setInterval(0);
    connect(&follow_, &QTimer::timeout, this, &LogForm::followLastLine);
    for (int i = 0; i < list_.count(); ++i) appendLine(i);
    connect(&list_, &CommLogList::appended, this, &LogForm::appendLine);
    connect(&list_, &CommLogList::firstRemoved, this, [this] { delete ComLogList->takeItem(0); });

    connect(M_F_END, &QAction::triggered, this, &LogForm::MeViewDisable);
    connect(M_F_ReMenu, &QAction::triggered, this, &LogForm::Make_LogMenu);
    connect(M_L_ALL, &QAction::triggered, this, [this] {
        Menu_chkSet(M_L_ALL, LogFilter::kAll, QString::number(LogFilter::kAll));
        MakeLogList(LogFilter::kAll);
    });
    const auto fixed = [this](QAction* a, int filter) {
        connect(a, &QAction::triggered, this, [this, a, filter] {
            Menu_chkSet(a, filter, QString::number(filter));
            MakeLogList(filter);
        });
    };
    fixed(M_L_IN, LogFilter::kOwn);
    fixed(M_L_POP3, LogFilter::kLocalPop3);
    fixed(M_L_SMTP, LogFilter::kLocalSmtp);
    connect(M_L_CLIPCOPY, &QAction::triggered, this, &LogForm::CopyToClipboard);

    resize(640, 360);
    BaseModule::FormPlaceLoad(this, 1, 0);
    Make_LogMenu();
    M_L_ALL->setChecked(true);
    checked_ = M_L_ALL;
}

LogForm::~LogForm() { BaseModule::FormPlaceSave(this); }

void LogForm::appendLine(int index) {
    AddLine(ComLogList, ShownText(list_.text(index)), list_.itemData(index));
    if (!follow_.isActive()) follow_.start();
}

void LogForm::followLastLine() {
    // A hidden list is brought to its end when it is shown again.
    if (ComLogList->isVisible() && ComLogList->count() > 0)
        ComLogList->scrollToItem(ComLogList->item(ComLogList->count() - 1));
}

void LogForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    follow_.start();
}

void LogForm::Make_LogMenu() {
    while (M_L_Acount.size() > 1) {
        QAction* old = M_L_Acount.takeLast();
        if (old == checked_) checked_ = nullptr;
        delete old;
    }
    const QString ids = checkAccounts_ ? checkAccounts_() : QString();
    const Table* accounts = TableList(MailBoxes::kAcounts);
    QStringList listedIds;
    QList<int> listedRows;
    for (int at = 0; at + 4 <= ids.size(); at += 4) {
        const QString id = ids.mid(at, 4);
        const int row = accounts ? LVBaseModule::FindRow(*accounts, AcountRow::kAcountId, id, 0) : 0;
        if (row == 0) continue;
        listedIds << id;
        listedRows << row;
    }
    for (int i = 0; i < listedIds.size(); ++i) {
        const QString& id = listedIds[i];
        QAction* item = new QAction(AccountCaption(*accounts, listedRows[i], listedRows), logMenu_);
        item->setCheckable(true);
        item->setData(id);
        logMenu_->insertAction(accountSeparator_, item);
        if (id == filterTag_) {
            item->setChecked(true);
            checked_ = item;
        }
        connect(item, &QAction::triggered, this, [this, item] {
            const QString tag = item->data().toString();
            Menu_chkSet(item, tag.toInt(), tag);
            MakeLogList(tag.toInt());
        });
        M_L_Acount << item;
    }
}

void LogForm::Menu_chkSet(QAction* item, int filter, const QString& tag) {
    if (checked_ && checked_ != item) checked_->setChecked(false);
    item->setChecked(true);
    checked_ = item;
    filter_ = filter;
    filterTag_ = tag;
}

void LogForm::MakeLogList(int filter) {
    if (filter == LogFilter::kAll) {
        ComLogList->show();
        KindLogList->hide();
        follow_.start();
        return;
    }
    KindLogList->clear();
    for (int i = 0; i < ComLogList->count(); ++i) {
        const QListWidgetItem* line = ComLogList->item(i);
        if (line->data(Qt::UserRole).toInt() == filter) AddLine(KindLogList, line->text(), filter);
    }
    KindLogList->show();
    ComLogList->hide();
}

QStringList LogForm::shownLines() const {
    const QListWidget* shown = filter_ == LogFilter::kAll ? ComLogList : KindLogList;
    QStringList lines;
    for (int i = 0; i < shown->count(); ++i) lines << shown->item(i)->text();
    return lines;
}

void LogForm::CopyToClipboard() {
    QString text;
    for (const QString& line : shownLines()) text += line + QStringLiteral("\r\n");
    BaseModule::ClipboardTextSet(text);
}

void LogForm::MeViewDisable() {
    if (logButtonsRelease_) logButtonsRelease_();
    hide();
}

void LogForm::closeEvent(QCloseEvent* event) {
    if (MainRun::State().endingFlag == 0) {
        MeViewDisable();
        event->ignore();
        return;
    }
    BaseModule::FormPlaceSave(this);
    hide();
    event->accept();
}
