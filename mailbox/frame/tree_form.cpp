#include "mailbox/frame/tree_form.h"

#include "maillib/companions/mailbox_options.h"
#include "maillib/companions/main_options.h"
#include "maillib/regist/regist_prompts.h"
#include "proxy/core/work_lock.h"
#include "proxy/notice/box_counts.h"
#include "store/dialup/dial_up.h"
#include "store/requests/companion_asks.h"
#include "store/status/status_msg.h"
#include "store/tree/tree_lists.h"

#include <QtMath>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kPetFollowWindow = 16;
constexpr int kAnswerYes = 6;
constexpr int kUncleanEndTimeoutSeconds = 30;

}  // namespace

const QString TreeForm::kBusyText = QStringLiteral("他の処理を実行中のため、操作を取り消しました。");
const QString TreeForm::kUncleanEndQuestion =
    QStringLiteral("前回、異常終了した可能性がありますので、データの更新を行います。");

TreeForm::TreeForm(TreeFormView& view, TreeFormHooks hooks) : view_(view), hooks_(std::move(hooks)) {}

void TreeForm::Load(int programState) {
    loaded_ = true;
    listFilling_ = false;
    ctrlHeld_ = false;
    std::fill(std::begin(PaneFocusFlags), std::end(PaneFocusFlags), false);
    view_.placeLoad();
    view_.toolbarBuild();
    // The message-board button shows the connection state from the start.
    TreeModule::DialUpStateChk(-1);
    const QSizeF client = view_.clientSize();
    settings_ = TreeFormStore::Load(client.width(), client.height(), view_.toolbarHeight());
    view_.splittersPlace(settings_.crossX, settings_.crossY);
    view_.treeBuild();
    const int viewMode = TreeFormStore::ViewModeOfStored(settings_.viewValue);
    viewButtonPending_ = viewMode + 1;
    view_.listViewModeSet(viewMode);
    view_.barsShow(settings_.toolbarShown, settings_.statusBarShown);
    view_.findHistorySet(settings_.findHistory);
    for (int box : {0, 1, 2, 3}) NewMailNotice::MailBoxCountSet(box, -1);
    for (int kind = 0; kind <= 4; ++kind) NewMailNotice::SettingCountSet(kind);
    for (int box : {4, 5, 6, 11}) NewMailNotice::MailBoxCountSet(box, -1);
    fillPending_ = true;
    // An unclean end, or boxes that show damage (a broken index line, a mail
    // file without its row), offer the rebuild.
    const QString question = programState == 1  ? kUncleanEndQuestion
                             : hooks_.storeDamage ? hooks_.storeDamage()
                                                  : QString();
    // 受信 is shown first: the question and the rebuild are asked over it.
    if (!question.isEmpty()) ShownListFill();
    else view_.listFillQueue(0);
    if (!question.isEmpty() && view_.askYesNo(question, kAnswerYes, kUncleanEndTimeoutSeconds) == kAnswerYes &&
        hooks_.consistencyRebuild) {
        // An unattended restart must not wait for ever on the rebuild's questions.
        RegistAsk::UnattendedQuestions unattended(kUncleanEndTimeoutSeconds);
        hooks_.consistencyRebuild();
    }
    // The pet's settings, like the packed-mail and no-user modes of this
    // section, were read by the main program at its start (MainOptions).
    if (MainOptions::Current().petUse == 1) TreeModule::WandrelStartSaved();
}

void TreeForm::ShownListFill() {
    if (!fillPending_) return;
    fillPending_ = false;
    view_.receiveOpen();
}

void TreeForm::QueuedListFill() {
    if (!fillPending_ || !loaded_) return;
    // Never inside another command's work (its progress window pumps events).
    if (listFilling_ || ProxyModule::WorkLockState().freeFlag == 0 ||
        ProxyModule::WorkLockTake(kWorkOwner) != -1) {
        view_.listFillQueue(kFillRetryMs);
        return;
    }
    ShownListFill();
    ProxyModule::WorkLockFree(kWorkOwner);
}

void TreeForm::Activate() {
    // The window shows: its list first.
    ShownListFill();
    if (viewButtonPending_ <= 0) return;
    view_.viewButtonPress(viewButtonPending_ - 1);
    viewButtonPending_ = -1;
}

bool TreeForm::KeyDown(int keyCode, int shift) {
    ctrlHeld_ = (shift & kShiftCtrl) != 0;
    bool consumed = false;
    if (keyCode == kKeyEsc) {
        ProxyModule::CancelRequest = -1;
        view_.dragModeReset();
        consumed = true;
    } else if (keyCode == kKeyF5) {
        OpenNodeRefresh();
        consumed = true;
    } else if (keyCode == kKeyF3 && hooks_.toolbar.findStart) {
        // Passed on after the search.
        hooks_.toolbar.findStart();
    }
    return consumed;
}

bool TreeForm::PanePointed(Pane pane) {
    if (PaneFocusFlags[pane] || !view_.isForeground()) return false;
    PaneFocusFlags[pane] = true;
    return true;
}

void TreeForm::KeyUp(int, int shift) {
    ctrlHeld_ = (shift & kShiftCtrl) != 0;
    if (ProxyModule::CancelRequest == -1) ProxyModule::CancelRequest = 0;
}

bool TreeForm::QueryUnload(int unloadMode) {
    if (unloadMode > 1 || MainRun::State().endingFlag != 0) return false;
    if (hooks_.explorerRelease) hooks_.explorerRelease();
    view_.windowHide();
    if (MainOptions::Current().petUse == 1)
        TreeModule::WandrelNotice(kPetFollowWindow, 0, -1, -1, -1, QString(), -1);
    return true;
}

void TreeForm::Unload() {
    if (loaded_) SettingsSave();
}

void TreeForm::SettingsSave() {
    MainRun::State().endingFlag = 1;
    view_.placeSave();
    const QPointF cross = view_.splitterPosition();
    settings_.crossX = cross.x();
    settings_.crossY = cross.y();
    settings_.viewValue = TreeFormStore::ViewValueOfMode(view_.listViewMode());
    settings_.findHistory = view_.findHistory();
    TreeFormStore::Save(settings_);
    MailboxOptionStore::Write(MainOptions::Current());
    TreeModule::SaveTreeLists();
    loaded_ = false;
    fillPending_ = false;
}

bool TreeForm::WorkLockGet() {
    const int answer = ProxyModule::WorkLockTake(kWorkOwner);
    if (answer == ProxyModule::kWorkLockDropped) TreeModule::StatusMsgSet(0, kBusyText);
    return answer == -1;
}

void TreeForm::OpenNodeRefresh() {
    if (listFilling_ || !WorkLockGet()) return;
    listFilling_ = true;
    // A list still to be filled is filled now: that is its refresh.
    if (fillPending_) ShownListFill();
    else view_.openListRefill();
    listFilling_ = false;
    ProxyModule::WorkLockFree(kWorkOwner);
}
