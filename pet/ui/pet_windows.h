// Joins the pet's rules to its windows, timers, the X display and the
// channel: the program builds one and starts it.
#pragma once

#include "pet/form/pet_form.h"
#include "pet/ui/move_form.h"
#include "pet/ui/pet_msg_box.h"
#include "platform/x11_front_window.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <random>

class CompanionLink;

class PetWindows : public QObject {
    Q_OBJECT
public:
    explicit PetWindows(CompanionLink& link, QObject* parent = nullptr);
    ~PetWindows() override;

    // Loads the rules and takes the slot; false when the slot was refused
    // (the program then ends at once).
    bool start();

    // The system ends the pet (shut-down, the desktop session's end, a kill
    // signal): it ends at once, without its farewell, and tells the main
    // program it quit unless the main program asked for the end.
    void systemEnd();

    PetForm& form() { return *form_; }
    MoveForm& moveForm() { return move_; }

signals:
    void finished();

protected:
    // Installed on the application: a quit asked of the application (the
    // desktop session ending) is the session's end, not a close of the pet
    // window that the farewell would cancel.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PetPorts ports();
    void syncTimers();

    CompanionLink& link_;
    MoveForm move_;
    std::unique_ptr<PetMsgBox> balloon_;
    X11FrontWindow front_;
    std::mt19937 random_;
    QTimer startTime_;
    QTimer timer1_;
    std::unique_ptr<PetForm> form_;
};
