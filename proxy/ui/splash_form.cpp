/*
 * Builds the start window: a framed column of logo and labels, centred on the primary screen. The
 * constructor does all the work, creating the picture folder if need be and filling in logo and
 * version before the window is sized. Afterwards a key press or a click on the frame emits
 * closedByUser and closes the window.
 */
#include "proxy/ui/splash_form.h"

#include "foundation/files/base_files.h"
#include "foundation/files/program_folder.h"

#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#ifndef KIVO_VERSION_MAJOR
// Only the major number is tested above, so a build that sets it must set all three.
#define KIVO_VERSION_MAJOR 1
#define KIVO_VERSION_MINOR 0
#define KIVO_VERSION_REVISION 0
#endif

// 1, 0 and 0 give "ﾊﾞｰｼﾞｮﾝ 1.0.0".
QString frmSplash::VersionText(int major, int minor, int revision) {
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ %1.%2.%3").arg(major).arg(minor).arg(revision);
}

// Accepts the folder with or without its closing slash: "/a" and "/a/" both give "/a/画像". It just
// forms the path; the constructor makes the folder.
QString frmSplash::PictureFolder(const QString& programFolder) {
    QString folder = programFolder;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + QStringLiteral("画像");
}

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSplash"));
    auto* outer = new QVBoxLayout(this);
    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    outer->addWidget(Frame1);
    auto* layout = new QVBoxLayout(Frame1);
    imgLogo = new QLabel(Frame1);
    // A picture of any size is stretched to the fixed 96 by 96 square.
    imgLogo->setScaledContents(true);
    imgLogo->setFixedSize(96, 96);
    lblProductName = new QLabel(QStringLiteral("Kivo Ｍａｉｌ"), Frame1);
    QFont big = lblProductName->font();
    big.setPointSize(big.pointSize() * 2);
    lblProductName->setFont(big);
    lblCompanyProduct = new QLabel(QStringLiteral("フリーソフト"), Frame1);
    lblPlatform = new QLabel(QStringLiteral("Win98/NT4.0/2000/XP"), Frame1);
    lblVersion = new QLabel(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), Frame1);
    lblCopyright = new QLabel(QStringLiteral("家族のメールステーション"), Frame1);
    lblWarning = new QLabel(QStringLiteral("起動しています…"), Frame1);
    for (QWidget* w : {static_cast<QWidget*>(imgLogo), static_cast<QWidget*>(lblProductName),
                       static_cast<QWidget*>(lblCompanyProduct), static_cast<QWidget*>(lblPlatform),
                       static_cast<QWidget*>(lblVersion), static_cast<QWidget*>(lblCopyright),
                       static_cast<QWidget*>(lblWarning)})
        layout->addWidget(w);
    // Labels pass on mouse presses they do not use, so the filter on the frame also sees clicks on
    // them.
    Frame1->installEventFilter(this);

    const QString folder = PictureFolder(ProgramFolder());
    if (!BaseModule::FolderExists(folder)) QDir().mkpath(folder);
    const QString logo = folder + QStringLiteral("/Start.bmp");
    QPixmap picture;
    // A missing or unreadable picture is no error; a text sign takes its place.
    if (BaseModule::FileExists(logo) && picture.load(logo)) imgLogo->setPixmap(picture);
    else imgLogo->setText(QStringLiteral("✉"));
    lblVersion->setText(VersionText(KIVO_VERSION_MAJOR, KIVO_VERSION_MINOR, KIVO_VERSION_REVISION));
    // Comes after all texts are set, so the size fits them and the centring below uses the final
    // size.
    adjustSize();
    // On a 1920 by 1080 screen at the origin, a 300 by 200 window moves to (959-149, 539-99) =
    // (810, 440).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void frmSplash::keyPressEvent(QKeyEvent*) {
    // The signal goes out before closing, so directly connected receivers run while the window is
    // still open.
    emit closedByUser();
    close();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Frame1 && event->type() == QEvent::MouseButtonPress) {
        emit closedByUser();
        close();
        // True ends the handling of this press; other events take the normal way.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
