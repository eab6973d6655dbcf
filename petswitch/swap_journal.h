// A swap of pet files as one piece of work: every step is written down
// before it is taken, so that a swap cut short (a failed step, or the program
// killed) is taken back step by step, and a finished one is made final.
// Nothing is deleted before the end: an item to go is renamed aside first.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class SwapJournal {
public:
    // The journal file lives in the pet room.
    explicit SwapJournal(const QString& journalPath);
    ~SwapJournal();
    SwapJournal(const SwapJournal&) = delete;
    SwapJournal& operator=(const SwapJournal&) = delete;

    // Starts the journal; a journal left by a swap that was cut short is
    // settled first. False when it cannot be written.
    bool begin();

    // Each step: false when it failed (nothing of it is left then).
    [[nodiscard]] bool move(const QString& from, const QString& to);   // to must be free
    [[nodiscard]] bool copy(const QString& from, const QString& to);   // file or folder; to must be free
    bool remove(const QString& path);                    // renamed aside until commit
    [[nodiscard]] bool write(const QString& path, const QByteArray& bytes);  // path must be free
    // Frees to (removing what lies there), then moves from there.
    [[nodiscard]] bool moveOver(const QString& from, const QString& to);
    [[nodiscard]] bool copyOver(const QString& from, const QString& to);

    // Makes the swap final: what was put aside is deleted, the journal goes.
    bool commit();
    // Takes back every step taken, the last first; the journal goes (it stays
    // for the next start when a file could not go back).
    void rollback();

    // The first failure, for the message ("" while all went well).
    QString failure() const { return failure_; }

    // Settles a journal that a killed program left: a committed swap is
    // finished, any other taken back. True when there was one.
    static bool Recover(const QString& journalPath);

    // Asked before every step with its number (from 1); false makes the
    // step fail as a full disk would. Tests use it; empty: every step runs.
    static void SetStepCheck(std::function<bool(int step)> check);

private:
    struct Step {
        char op = 0;  // 'M' move, 'C' copy, 'R' remove, 'W' write, 'F' final
        QString a;
        QString b;
    };
    bool record(const Step& step);
    bool fail(const QString& what, int error);
    // False when a file could not go back where it was.
    static bool undo(const Step& step);
    static std::vector<Step> read(const QString& journalPath, bool& committed);
    static void finish(const std::vector<Step>& steps);

    QString path_;
    int fd_ = -1;
    int count_ = 0;
    int taken_ = 0;
    std::vector<Step> steps_;
    QString failure_;
};
