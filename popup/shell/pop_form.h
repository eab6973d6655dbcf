// The pop-up window's rules without widgets: the lines of the main program
// (slot 5), the two lists and what the user asks of them, the tool bar's
// state, the status-bar digest, the settings and the end. The window
// (popup/ui) shows this state and hands every click and key here; tests drive
// it directly.
#pragma once

#include "foundation/controls/tool_style.h"
#include "foundation/tables/table.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class CompanionLink;
class ViewForm;

class PopForm : public QObject {
    Q_OBJECT
public:
    // What the rules ask of the window and of the desktop.
    struct Ports {
        // The Shift key reads as pressed.
        std::function<bool()> shiftPressed;
        // A plain message box with an OK button, titled "確認".
        std::function<void(const QString& text)> notice;
        // The column chooser on a table kind (3 the mail list, 16 the spam
        // list); it applies a confirmed choice through columnsChosen.
        std::function<void(int kind)> columnChooser;
        // A minimised window is restored to normal.
        std::function<void()> restore;
        // The window is restored and raised.
        std::function<void()> front;
        // The window is put above all windows, or back among the others.
        std::function<void(bool above)> topMost;
        // The focus goes back to the pop-up window.
        std::function<void()> focusBack;
        // An address chosen in the quick view, for the desktop to open.
        std::function<void(const QString& address)> shellOpen;
        // The quick view was made: the window library gives it a window.
        std::function<void(ViewForm& view)> quickViewMade;
    };

    // Tool bar buttons, in the order they are made.
    struct Button {
        QString key;  // empty for a separator
        ToolStyle style = ToolStyle::Plain;
        QString tip;
        QString picture;
        bool pressed = false;
        bool enabled = true;
    };

    static constexpr int kDbWaitMs = 100;
    static constexpr int kSelectTicks = 3;
    static constexpr int kScrollMs = 250;
    static constexpr int kScrollStep = 2;
    static constexpr int kToolTipChars = 76;

    PopForm(CompanionLink* link, Ports ports, QObject* parent = nullptr);
    ~PopForm() override;

    // The start: settings, tool bar, pictures. programFolder ends with "/".
    void load(const QString& programFolder);
    // The slot and "Active"; false when the slot was refused (the end has
    // then run).
    bool announce();
    // The end, whatever its cause: "Quit" unless "Q" ordered it, the quick
    // view closed, the settings written; finished is emitted once.
    void Unload();
    bool ended() const { return ended_; }

    // One whole line of the main program.
    void handleLine(const QString& line);
    void MailChk(const QString& line);
    void AllComChk(const QString& line);

    // -1 when both lists are empty and the quick view is not loaded, else 0.
    int PopUpEmptyChk() const;

    // The lists.
    void ListLoad();  // the click of Start_Com
    void MailListClick();
    void DBWaitTimerTick();
    void SpamListClick();
    void MailListDblClick();
    void ColumnClick(bool spamList, int column);

    // Menu メール操作: what is enabled when it opens.
    struct MailMenuState {
        bool speak = false;
        bool move = false;
        bool lists[4] = {false, false, false, false};
        bool join = false;
    };
    MailMenuState mailMenuState() const;
    void M_F_Out(int index);  // ﾒｰﾙ表示 .. ﾒｰﾙ転送
    void M_F_JOIN();
    void M_M_Speak();
    void M_M_Com(int index);  // ﾒｰﾗｰ起動, ﾕｰｻﾞｰ登録, 受信済みへ, 削除
    void M_M_Chg(int index);  // the four boxes
    void M_M_ToolBar();
    void M_M_StatusBar();
    void M_M_View();
    void M_K_Chg(int index);  // 保存設定, ﾒｰﾙ獲得設定, ﾒｰﾙ削除設定

    // Header texts of a row.
    static QString MailDigestGet(const Table& table, int row);
    static QString MeiwakuDigestGet(const Table& table, int row);

    // The tool bar.
    static int GetToolBarNo(int viewStyle);
    void ToolbarClick(int index);
    int buttonIndex(const QString& key) const;
    const std::vector<Button>& buttons() const { return buttons_; }
    // The tool bar's pictures: key and picture file, as POPUPImage.ini names
    // them and as far as the files exist.
    const QList<QPair<QString, QString>>& pictures() const { return pictures_; }
    static QList<QPair<QString, QString>> ButtomImageListSet(const QString& programFolder);

    // Keys: F5 reloads, Esc ends a scrolling digest; true when consumed.
    bool keyF5();
    bool keyEscape();

    // The status-bar digest.
    static int DigestFileRead(const QString& path, QString& text, int padChars);
    void DigestStart(const QString& textFile);
    void DigestClear();
    void ScrollTimerTick();
    bool digestScrolling() const { return scrollInterval_ > 0; }
    void setDigestChars(int chars) { DigestChars = chars; }

    // The quick view while it is loaded.
    ViewForm* quickView() const { return quick_.get(); }
    // The quick view closed (its window unloaded).
    void quickViewClosed();

    // A confirmed column choice: the kind's new visibility text, applied to
    // the mail list.
    void columnsChosen(int kind, const QString& text);
    QString columnText(int kind) const;

    // The separator's place, in the window's units; the window keeps it
    // within its limits.
    double SepTop = 0;
    bool SepFirst = true;

    // State the window shows.
    Table PopUpList;
    Table MeiWakuList;
    // The window's caption is this and the version (FormCaptionVerSet).
    QString Tag;
    QString Panel1;
    QString MailListTip;

    QString ListFile;
    QString ListFolder;
    int ListKind = 0;
    QString ListTitle;
    int ViewerMode = 0;
    int QuickViewMode = 1;
    int TopMost = 1;
    int ToolBarShown = 1;
    int StatusBarShown = 1;
    bool QuitOrdered = false;
    bool SpeechPresent = false;
    bool SpamShown = false;
    int HousekeepSwitch[3] = {0, 0, 0};
    int HousekeepDays[3] = {0, 0, 0};

    bool SelPending = false;
    int SelTicks = 0;
    int LastMailRow = 0;
    int LastSpamRow = 0;
    QString ReqMsid;
    QString ReqTitle;
    int ReqSplit = 0;

    QString DigestText;
    int DigestLen = 0;
    int DigestPos = 0;
    int DigestChars = 40;
    bool DigestBusy = false;

signals:
    // The state changed: the window shows it again.
    void changed();
    // The lists were loaded or one was shown or hidden: lay the window out.
    void layoutWanted();
    // The end has run; the window closes and the program leaves its loop.
    void finished();

private:
    void send(const QString& line);
    void CommandSend(const QStringList& words);
    void tranSend(const QString& kind, const struct CompanionRecord& record);
    void ProxyRegistDataRead();
    void ToolBarSet();
    void topBackToggle();
    void buttonStateSet(const QString& key, bool busy);
    int selectedRow(const Table& table) const;
    int selectedCount(const Table& table) const;
    void endIfEmpty();
    void reflesh(const QStringList& fields);
    // Takes a row out of the mail list; the caption's count follows it.
    void mailRowRemove(int row);
    void setCommand(const QStringList& fields);
    void quickViewShow(const QString& textFile, const QString& header, int htmlMode);
    QString settingText(const QString& app, const QString& key, const QString& fallback) const;

    CompanionLink* link_;
    Ports ports_;
    std::vector<Button> buttons_;
    QList<QPair<QString, QString>> pictures_;
    QString programFolder_;
    QString mailColumns_;
    QString mailOrder_;
    QString spamColumns_;
    QString spamOrder_;
    QString listHeading_;  // the caption's text before the count
    int scrollInterval_ = 0;
    QTimer dbWaitTimer_;
    QTimer scrollTimer_;
    std::unique_ptr<ViewForm> quick_;
    bool ended_ = false;
};
