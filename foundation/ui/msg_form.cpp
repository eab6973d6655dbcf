/*
 * Builds, places, shows and closes a message box from the options it inherits. CStart runs
 * Form_Load, which measures the text, makes the buttons, starts the time-out and places the
 * window; then it either shows the box and returns, or waits in exec. A click, a button's key and
 * the time-out all end in finish, which records the value and closes. Closing by the title bar
 * skips finish, so the result stays kClosed. Options must be set before CStart, because Form_Load
 * turns them into widgets.
 */
#include "foundation/ui/msg_form.h"

#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_box_texts.h"
#include "foundation/ui/wrapped_text.h"
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace {

using BaseModule::kTwipsPerPixel;
constexpr int kMessageTop = 15;
constexpr int kFontPoints = 9;
// &H00FFC0C0&, written blue, green, red as the settings keep colours: a pale blue.
const QColor kBackground(0xC0, 0xC0, 0xFF);

// The image list: pictures 1 to 5 under the keys the station gives them.
struct Picture {
    const QString* key;
    QStyle::StandardPixmap pixmap;
};

QIcon pictureIcon(int picture) {
    static const Picture pictures[] = {
        {&MsgBoxTexts::kImageStop, QStyle::SP_MessageBoxCritical},
        {&MsgBoxTexts::kImageQuestion, QStyle::SP_MessageBoxQuestion},
        {&MsgBoxTexts::kImageCaution, QStyle::SP_MessageBoxWarning},
        {&MsgBoxTexts::kImageInformation, QStyle::SP_MessageBoxInformation},
        {&MsgBoxTexts::kImageLt, QStyle::SP_FileDialogInfoView},
    };
    // The table is indexed by picture minus 1, so picture 3 takes the warning icon. A number
    // outside 1 to kCount gives an empty icon; kCount must not exceed the rows above.
    if (picture < 1 || picture > MsgIcon::kCount) return QIcon();
    return QApplication::style()->standardIcon(pictures[picture - 1].pixmap);
}

// CR LF line ends in a message are one line break on the screen.
QString screenText(QString text) {
    // Pairs go first: were the single CR replaced first, "a\r\nb" would become "a\n\nb" and show
    // an empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

MsgForm::MsgForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setObjectName(MsgBoxTexts::kFormName);
    setWindowTitle(MsgBoxTexts::kFormCaption);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    setAutoFillBackground(true);
    QFont font;
    // The station's font where it is installed, else the IPA Gothic of Debian.
    font.setFamilies({MsgBoxTexts::kFontFamily, QStringLiteral("IPAGothic"),
                      QStringLiteral("IPAゴシック")});
    font.setPointSize(kFontPoints);
    setFont(font);
    msgTimeOut_.setInterval(1000);
    connect(&msgTimeOut_, &QTimer::timeout, this, &MsgForm::MsgTimeOut_Timer);
}

// Defined here, where WrappedText is complete: the header only forward-declares it, and the
// unique_ptr needs the full type to delete it.
MsgForm::~MsgForm() = default;

QWidget* MsgForm::owner() const {
    QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    return owner != this ? owner : nullptr;
}

int MsgForm::CStart() {
    result_ = MsgResultValue::kClosed;
    Form_Load();
    if (mode() == MsgMode::kModeless) {
        setAttribute(Qt::WA_DeleteOnClose);
        setModal(false);
        // The value is handed back before anybody answers, so only a single button can stand for
        // the answer; any other number of buttons gives kClosed.
        const int value = buttons().size() == 1 ? buttons().first().value : MsgResultValue::kClosed;
        show();
        return value;
    }
    // The owner may close and take the box with it while it waits.
    QPointer<MsgForm> self(this);
    exec();
    return self ? result_ : MsgResultValue::kClosed;
}

void MsgForm::Form_Load() {
    if (!title().isEmpty()) setWindowTitle(title());
    setWindowIcon(pictureIcon(MsgBoxLogic::IconPicture(icon())));

    const QFontMetrics metrics(font());
    shownText_ = screenText(message());
    // Without word wrap the text is measured by its own line breaks alone, which shows its natural
    // width.
    const int measureFlags = MsgBoxLogic::QtTextFlags(align()) & ~Qt::TextWordWrap;
    QRect measured = shownText_.isEmpty()
                         ? QRect()
                         : metrics.boundingRect(QRect(0, 0, 100000, 100000), measureFlags, shownText_);
    // Wider than the screen (a long path, a long sentence): wrapped within it.
    const QWidget* screenOf = owner();
    const QSize room = MsgBoxLogic::MessageRoom(BaseModule::WorkArea(screenOf ? screenOf : this).size());
    wrapped_.reset();
    // One side too large is enough. With room of 800 by 600, a text of 1200 by 20 is wrapped at
    // 800, while one of 300 by 900 keeps its width of 300 and is held to 600 in height.
    if (measured.width() > room.width() || measured.height() > room.height()) {
        wrapped_ = std::make_unique<WrappedText>(shownText_, font(), qMin(measured.width(), room.width()),
                                                 room.height(), Qt::Alignment(MsgBoxLogic::QtTextFlags(align())));
        measured = QRect(QPoint(), wrapped_->size());
    }
    QList<int> captionWidths;
    for (const MsgButtonSpec& b : buttons()) captionWidths.append(metrics.horizontalAdvance(b.caption));
    const MsgBoxLogic::Layout layout =
        MsgBoxLogic::ComputeLayout(measured.width(), measured.height(), captionWidths);
    messageRect_ = QRect(layout.messageLeft, kMessageTop, measured.width(), measured.height());
    setFixedSize(layout.contentWidth, layout.innerHeight);

    qDeleteAll(msgButton_);
    msgButton_.clear();
    for (int i = 0; i < buttons().size(); ++i) {
        auto* button = new QPushButton(buttons()[i].caption, this);
        button->setAutoDefault(true);
        button->setGeometry(layout.buttonLefts[i], layout.buttonsTop, layout.buttonWidths[i],
                            MsgBoxLogic::kButtonHeight);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { MsgButton_Click(i); });
        msgButton_.append(button);
    }
    // The default button comes first in the tab order.
    if (!msgButton_.isEmpty()) {
        // The default button counts from 1, the list from 0. With four buttons and a default of 2,
        // first is 1 and the tab order runs 1, 2, 3, 0.
        const int first = MsgBoxLogic::DefaultButtonMend(defaultButton(), msgButton_.size()) - 1;
        QWidget* previous = msgButton_[first];
        for (int k = 1; k < msgButton_.size(); ++k) {
            QWidget* next = msgButton_[(first + k) % msgButton_.size()];
            setTabOrder(previous, next);
            previous = next;
        }
    }
    if (timeOutSeconds() > 0) {
        remaining_.emplace(timeOutSeconds());
        msgTimeOut_.start();
    }
    // Comes last because the centring needs the fixed size set above.
    placeWindow();
}

void MsgForm::placeWindow() {
    QWidget* shownOver = owner();
    const QRect work = BaseModule::WorkArea(shownOver ? shownOver : this);
    QRect around = shownOver ? shownOver->frameGeometry() : QRect();
    if (around.isEmpty()) around = work;
    // Half the box is taken off the centre: around (500, 400), a box of 300 by 200 gets its corner
    // at (350, 300).
    QPoint place = around.center() - QPoint(width() / 2, height() / 2);
    // Only this mode reads a stored place. Form_Unload writes it under the same section and keys
    // in twips, so both must use the same factor.
    if (mode() == MsgMode::kModalKeepPlace) {
        using namespace SettingsNames;
        const QString& section = MsgBoxTexts::kFormName;
        place.setX(static_cast<int>(SettingsStore::GetNumberSetting(
                       kAppMyMsgBox, section, kKeyLeft, place.x() * kTwipsPerPixel) /
                   kTwipsPerPixel));
        place.setY(static_cast<int>(SettingsStore::GetNumberSetting(
                       kAppMyMsgBox, section, kKeyTop, place.y() * kTwipsPerPixel) /
                   kTwipsPerPixel));
    }
    // Wholly on the screen, title bar and buttons too.
    move(BaseModule::PlaceInside(place, size() + QSize(BaseModule::kFrameWidth, BaseModule::kFrameHeight), work));
}

void MsgForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_GotFocus();
}

// Called on each show but acts only once, so a later show does not pull the focus back. setDefault
// lets Enter press the button even when the focus is not on a button.
void MsgForm::Form_GotFocus() {
    if (focusGiven_ || msgButton_.isEmpty()) return;
    focusGiven_ = true;
    const int index = MsgBoxLogic::DefaultButtonMend(defaultButton(), msgButton_.size()) - 1;
    msgButton_[index]->setDefault(true);
    msgButton_[index]->setFocus();
}

// Qt's key codes in this range equal ASCII with letters in upper case, so the Y key arrives as 'Y'
// with or without Shift. Enter, Tab and the arrows lie above the range and go on to Qt. True means
// the key was a button's and must go no further.
bool MsgForm::Form_KeyDown(const QKeyEvent* event) {
    const int key = event->key();
    if (key < 0x20 || key > 0x7E) return false;
    const int index = MsgBoxLogic::ButtonIndexForKey(buttons(), QChar(key));
    if (index < 0) return false;
    finish(buttons()[index].value);
    return true;
}

void MsgForm::keyPressEvent(QKeyEvent* event) {
    if (Form_KeyDown(event)) return;
    // Escape is no button's key: a message goes only by one of its buttons.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

bool MsgForm::eventFilter(QObject* watched, QEvent* event) {
    // The form sees keys before its buttons do.
    if (event->type() == QEvent::KeyPress && Form_KeyDown(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void MsgForm::MsgButton_Click(int index) {
    if (index >= 0 && index < buttons().size()) finish(buttons()[index].value);
}

void MsgForm::MsgTimeOut_Timer() {
    if (remaining_ && remaining_->tick()) finish(MsgBoxLogic::TimeOutValue(*this));
}

// The value is stored before close, because CStart returns it once exec ends. After Form_Unload
// has run the call does nothing, so a late tick or key cannot replace the outcome.
void MsgForm::finish(int value) {
    if (unloaded_) return;
    result_ = value;
    close();
}

void MsgForm::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QDialog::closeEvent(event);
}

void MsgForm::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    msgTimeOut_.stop();
    if (mode() == MsgMode::kModalKeepPlace) {
        using namespace SettingsNames;
        // x() and y() give the corner of the frame, the same point that move() sets, so a stored
        // place does not drift by the title bar's height. Widening to qint64 before the product
        // keeps it from overflowing int.
        SettingsStore::SaveNumberSetting(kAppMyMsgBox, MsgBoxTexts::kFormName, kKeyLeft,
                                         qint64(x()) * kTwipsPerPixel);
        SettingsStore::SaveNumberSetting(kAppMyMsgBox, MsgBoxTexts::kFormName, kKeyTop,
                                         qint64(y()) * kTwipsPerPixel);
    }
}

void MsgForm::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // Both branches start at the corner Form_Load worked out. The plain one draws with the font
    // used for measuring, so the text fits its rectangle.
    if (wrapped_)
        wrapped_->draw(painter, messageRect_.topLeft());
    else
        painter.drawText(messageRect_, MsgBoxLogic::QtTextFlags(align()), shownText_);
}
