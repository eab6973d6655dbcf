// The pet's speech balloon: a box with curved corners and a tail towards the
// pet, shaped to that outline; a message, or the menu's title above a list
// of its entries, a double click on one carrying it out.
#pragma once

#include "pet/form/pet_ports.h"

#include <QFont>
#include <QListWidget>
#include <QWidget>

#include <functional>

class PetMsgBox : public QWidget {
    Q_OBJECT
public:
    explicit PetMsgBox(QWidget* parent = nullptr);

    static QFont BalloonFont();
    // Draws and shows the balloon (the Start_Com click).
    void Start_Com(const PetBalloon& balloon);
    QListWidget* MsgList() { return list_; }

    // A double click on the list: the entry's index, -1 for none.
    std::function<void(int index)> entryChosen;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PetBalloon balloon_;
    QListWidget* list_;
};
