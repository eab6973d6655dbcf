// The desktop pet's rules, without a window: the lines of the main program,
// the motion files, the scenario table and the pet's walk, the animation
// tick with its window watch, the menu and the farewell. The program's
// windows and timers are a thin view that calls in here; tests drive it
// with fake ports and call the timers' ticks themselves.
#pragma once

#include "pet/command/pet_command.h"
#include "pet/form/pet_ports.h"
#include "pet/motion/motion_file.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

class PetForm {
public:
    static constexpr int kStartTimeMs = 500;
    static constexpr int kTickMs = 200;
    static constexpr int kSteps = 16;
    static constexpr int kFarewellTicks = 5;
    static constexpr int kStartPetSide = 64;

    // Step codes.
    enum Code : qint32 {
        kEnd = 0,
        kAnyMotion = 100,
        kStay = 101,
        kStayMoving = 102,
        kGoHome = 103,
        kGoCentre = 104,
    };
    static constexpr qint32 kRandomDirection = 100;

    // Request numbers of PetSetCall.
    enum Request : qint32 { kReqSet = 0, kReqMailSend = 1, kReqPopUp = 2, kReqDetail = 3, kReqEnd = 4 };

    explicit PetForm(PetPorts ports);

    // The start: state, scenario, start corner, the pet window placed.
    void Load();

    // A line from the main program.
    void LineArrived(const QString& line);
    void PetCommandExec(const QString& line);

    // The timers: their states and their ticks.
    struct TimerState {
        bool enabled = false;
        int interval = 0;
    };
    const TimerState& startTime() const { return startTime_; }
    const TimerState& timer1() const { return timer1_; }
    void StartTimeTick();
    void Timer1Tick();

    // Shell operations.
    void PetSetCall(qint32 request, qint16 number);
    void PetEndMsgCall();
    QString SetTimeMsg() const;
    void PetAnimeStop();
    // A close request: from the system it goes on at once; from the window
    // menu or the program only once the end is decided, else the farewell
    // plays. True when the close goes on (Unload then runs).
    bool QueryUnload(bool fromSystem);
    void Unload();
    bool WindowOverlapChk(quint64 window, PetRect& overlap) const;

    // Motion files.
    void GetComDataWait(qint32 flags);
    int PetFileRead(const QString& path);
    QString GetPetActionFile(qint32 action, qint32& motion, qint32& direction, qint32& signX, qint32& signY);
    qint32 PetActionPosSet(qint32 direction, qint32& frame);
    qint32 PetDirSet(qint32 direction);
    void MotionListFill(const QString& searchBase);

    // Scenarios and movement.
    qint32 PetActionSet(qint32 cycles, qint32 step, qint32 action, qint32 direction, qint32 hold);
    void PetAutoSinaSet();
    void PetMailSinaSet();
    void PetMenuSinaSet();
    void PetEndSinaSet(qint32 farewellMotion);
    qint32 GetPetAction(qint32 step);
    void PetWaitRelese(qint32 action, qint32 cycles);
    void SetChkPoint(qint32 action);
    void CornerPointSet(const PetRect& r);
    qint32 GetIdouData();
    void GetIdouDataAuto(qint32 frame);
    qint32 DirSignRandom(qint32 sign);

    // The tick.
    void PetRealMoveAction(int mode);
    void PetReFresh();

    // The pet window and the menu.
    void MousePress(bool rightButton);
    // A drag of the pet window begins; at its end the pet is drawn anew
    // where it was let go.
    void MouseDrag();
    void MouseDragEnd();
    void MouseRelease();
    void PicRedrow() { PetReFresh(); }
    void PetClickAction();
    void PetMenuCall(qint32 entry);
    void PetMenuAction(qint32 index);
    void PetMsgRectSet(const PetRect& pet, const QString& message);
    void PetMsgColorSet(PetColor c) { balloon_.fill = c; }
    void PetFontColorSet(PetColor c) { balloon_.text = c; }
    void PetMsgStart(qint32 menuMode, qint32 preselected);

    // The motion list: names in their order, each with its motion number.
    struct MotionItem {
        QString name;
        qint32 number = 0;
    };

    // State, open to the view and the tests.
    struct Step {
        qint32 act = 0, dir = 0, rep = 0, n = 0;
    };
    std::array<Step, kSteps> table{};  // PetAct, PetDir, PetRep, n

    bool quitByRequest = false;
    bool ending = false;
    // The family is being told why the pet cannot be shown; it ends after.
    bool telling = false;
    bool stopped = false;
    bool ended = false;
    qint32 farewellCountdown = 0;
    qint32 startFlags = 0;
    float sizeFactor = 1.0f;
    qint32 walkMode = 4;
    qint32 freeRoam = 0;
    qint32 antiFlicker = 0;
    QString petKind;
    QString motionFolder;
    qint32 givenWindow = 0;
    bool redrawRequest = false;
    PetRect pet{};
    PetRect previous{-1, -1, -1, -1};
    PetRect desktop{};

    std::vector<MotionItem> motionList;  // PetFNList
    QString loadedName;                  // its Tag
    QStringList brokenFiles;             // read once, told once, not read again
    qint32 loadedMotion = 0;
    qint32 frameCount = 0;
    qint32 framesPerDirection = 0;
    qint32 petWidth = 0, petHeight = 0;
    float speedArea = 1024;
    float speedDivX = 16, speedDivY = 16;

    qint32 currentStep = 0;
    qint32 stepCode = 0;
    qint32 goalMotion = 0;
    qint32 stepDirection = 0;
    qint32 hold = 0;
    qint32 cyclesToPlay = 0;
    qint32 cycleCount = 0;
    qint32 currentFrame = 0;
    qint32 firstFrame = 0;
    qint32 goalX = 0, goalY = 0;
    qint32 dx = 0, dy = 0;
    qint32 vx = 0, vy = 0;
    qint32 signX = 0, signY = 0;

    std::array<qint32, 2> history{2, 2};  // newest, older
    qint32 lastAdvance = 0;
    qint32 moved = 0;
    quint64 watchedWindow = 0;

    struct Watch {
        quint64 lastActive = 0;
        int stage = 0;
        bool noPrevious = true;
        PetRect overlap{};
        QPoint origin;
        qint32 pace = 0;
        qint32 boredom = 0;
        qint32 sx = 0, sy = 0;
    } watch;

    bool petWindowEnabled = true;
    bool clickPending = false;
    bool dragging = false;
    bool balloonLoaded = false;
    PetBalloon balloon_;
    int horizontalPlacement = 0;

private:
    void setStartTime(bool enabled);
    void setTimer1(bool enabled, int interval);
    bool petOverlapOf(quint64 window, PetRect& overlap, QPoint& origin) const;
    // Where the window stands: asked of the display once a tick, however
    // many of the tick's rules look at it (each question is a wait for the
    // display).
    std::optional<PetWindowPlace> windowPlaceOf(quint64 window) const;
    // Fills the drawing record of the frame and hands it to ImgUpDate.
    void drawCall(int frame, int mode, bool full);
    double rnd() const { return ports_.random(); }
    // Reads the step's file when it is another; false when it has no frames
    // (what is loaded stays).
    bool stepFileLoad(const QString& name, qint32 previousMotion);
    qint32 directionStart(qint32 direction);
    // Tells the family why the pet cannot be shown, then ends (without
    // "Quit" when the main program ordered the end meanwhile).
    void tellAndEnd(const QString& text);
    // Keeps the pet's rectangle, of the pet's size, inside the desktop.
    void keepOnDesktop();

    PetPorts ports_;
    // The place of the window asked of during the running tick.
    struct TickPlace {
        quint64 window = 0;
        std::optional<PetWindowPlace> place;
    };
    bool ticking_ = false;
    mutable std::optional<TickPlace> tickPlace_;
    TimerState startTime_;
    TimerState timer1_;
};
