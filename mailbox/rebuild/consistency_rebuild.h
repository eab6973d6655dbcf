// The consistency rebuild ("なんかへん(&R)"): after a crash or changes behind
// the program's back, brings the account, user, address and spam tables and
// every box's files and index rows back into agreement. Each check asks
// whether to stop before each item; a stop ends the whole rebuild.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>

// What the checks ask of the window around them.
struct RebuildCalls {
    // True when the user pressed Esc and chose to stop.
    std::function<bool()> cancelAsk;
    // Pumps the window's events: at the first item and then whenever 50 ms
    // went by since the last pump, so Esc is answered within that time.
    std::function<void()> pump;
};

class ConsistencyRebuild {
public:
    // The steps' status texts, in their order.
    static const QString kStepTexts[6];
    static const QString kCaption;

    explicit ConsistencyRebuild(RebuildCalls calls);
    ~ConsistencyRebuild();

    // What the mail boxes show of damage at start: lines of their index
    // files that were no whole row when loaded, and mail files that no row
    // of their box names. The question offering the rebuild; "" when the
    // boxes look whole.
    static QString DamageFound();

    // Every step in order, each only while the ones before it ran to their
    // end; the status panel names each step. -1 when all ran, 0 when the
    // user stopped.
    int RunSteps();

    // -1 when the check ran to its end, 0 when the user stopped.
    int AcountListChk();
    int UserListChk();
    int AddressListChk();
    int MeiwakuListChk();
    // box: a mail box 0 to 6, or -1 for all seven. The list check straight
    // after the file check of the same rebuild takes over the file check's
    // listings of the box folders, kept in step with what it changed.
    int MailFileChk(int box);
    int MailListChk(int box);

private:
    struct BoxListings;

    bool stopAsked(const QString& progressText);
    void mailFileChkBox(int b, int box, BoxListings& boxes, bool& stopped);

    RebuildCalls calls_;
    QElapsedTimer sincePump_;
    // The file check's listings, until the list check takes them.
    std::unique_ptr<BoxListings> listings_;
};
