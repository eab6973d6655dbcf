// The commands of an external mailbox's list (the PostPet and Outlook Express
// folders under 外部メール): copying mails into 受信 or 送信, opening them,
// writing, replying and forwarding through the composer, registering the
// sender, a spam rule, the columns and the font. Every command that needs a
// mail's text writes it out of the other client's files first.
#pragma once

#include <QString>

#include <functional>

class FolderTree;
class Table;

// What the commands ask of the window around the list.
struct OutMailCalls {
    std::function<void(int row)> htmlShow;      // the mail view as HTML
    std::function<void(int row)> newMail;       // a new mail to the row's sender
    std::function<void(int row, int sentFlag)> userChk;  // register or edit the correspondent as a user
    std::function<void()> meiwakuSet;           // a spam rule from the selected row
    std::function<void(int listKind)> columns;  // the column chooser
    std::function<void()> font;                 // the font of the mail text pane
};

class OutMailCommands {
public:
    // The external list's menu, by index (separators count).
    static constexpr int kToReceive = 0;
    static constexpr int kToSend = 1;
    static constexpr int kOpen = 3;
    static constexpr int kHtml = 4;
    static constexpr int kNewMail = 6;
    static constexpr int kReply = 7;
    static constexpr int kForward = 8;
    static constexpr int kUserRegist = 10;
    static constexpr int kMeiwaku = 11;
    static constexpr int kColumns = 13;
    static constexpr int kFont = 14;
    static constexpr int kListKind = 8;

    OutMailCommands(Table& list, FolderTree& tree, OutMailCalls calls);

    // One command of the menu; kind is the shown node's kind (3 PostPet,
    // 4 Outlook Express). The caller holds the work token. The flag is not read.
    void OutMailListCmd(int flag, int kind, int menuIndex);
    // Copies the selected mails into 受信 (index 0) or 送信 (any other); the number copied.
    int OutMailCopyToBox(int kind, int menuIndex);
    // The selected row, the box (0 received, 2 sent) and sent flag of its
    // mail; with extract -1 the mail is written to the work folder first and
    // path is its file. 0 when there is no row or the mail cannot be written.
    int OutMailSelect(int kind, int& row, int& box, int& sentFlag, QString& path, int extract);

private:
    int selectedRow() const;

    Table& list_;
    FolderTree& tree_;
    OutMailCalls calls_;
};
