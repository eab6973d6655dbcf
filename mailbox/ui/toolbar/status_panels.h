// The mailbox window's status bar (StatusBar1): the receive and send counts
// with their pictures (panels 1 and 2), the message panel (3), the date and
// the time (4 and 5, following the clock).
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;
class QTimer;

class StatusPanels : public QObject {
    Q_OBJECT
public:
    explicit StatusPanels(QStatusBar* bar);

    // side 0 the receive panel, 1 the send panel: "受信[n]" and its picture.
    void countSet(int side, const QString& text, const QString& pictureKey);
    void messageSet(const QString& text);
    QString text(int panel) const;
    QString pictureKey(int side) const { return pictureKeys_[side]; }
    QLabel* panel(int index) const { return panels_[index - 1]; }

private:
    void clockShow();

    QLabel* panels_[5] = {};
    QLabel* pictures_[2] = {};
    QString pictureKeys_[2];
    QTimer* clock_ = nullptr;
};
