// The preferences, its picker, the range dialog and the period dialog on a
// real display: every caption, label and button gets the room its text
// needs, and the shots are kept for a look (KIVO_KEEP_SHOTS names a folder).
#include "settings/ui/chart_set_form.h"
#include "settings/ui/form_pref.h"
#include "settings/ui/html_chk_data_form.h"
#include "settings/ui/range_set_form.h"
#include "settings/ui/up_down_field.h"

#include "platform/event_wait.h"
#include "settings/range/range_set.h"
#include "tests/support/fake_clock.h"
#include "tests/support/outside_tool.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QWindow>

namespace {

const QStringList kDialogShots = {"pref.png", "picker.png", "range.png", "months.png", "chartset.png"};

TEST(SettingsDialogsOnADisplay, TextsFitUnderXvfb) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("openbox");
    KIVO_SKIP_WITHOUT_TOOL("xwd");
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    ASSERT_TRUE(display.startWindowManager()) << "openbox did not take the screen";
    QTemporaryDir dir;
    const QString failed = display.runShotHelper(QStringLiteral("SettingsDialogsOnADisplay.HelperWindows"), dir.path());
    EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
    const QString keep = qEnvironmentVariable("KIVO_KEEP_SHOTS");
    for (const QString& name : kDialogShots) {
        QImage image(dir.filePath(name));
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        if (!keep.isEmpty()) image.save(QDir(keep).filePath(name));
    }
}

// The texts of a window's labels and buttons that are narrower than they need.
QStringList CutTexts(QWidget& window) {
    QStringList cut;
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty() && label->width() < label->sizeHint().width())
            cut << label->text();
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->text().isEmpty() && button->width() < button->sizeHint().width())
            cut << button->text();
    return cut;
}

// Shows the window, checks its texts and saves its shot.
void ShootDialog(QWidget& window, const QString& file) {
    window.show();
    ASSERT_TRUE(EventWait::until([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 10000));
    EventWait::pumpFor(300);
    EXPECT_EQ(CutTexts(window), QStringList()) << file.toStdString();
    ASSERT_TRUE(kivotest::SaveServerShot(window.winId(), file));
    window.hide();
}

// Runs inside the child above, on the X display.
TEST(SettingsDialogsOnADisplay, HelperWindows) {
    QString target;
    for (const QString& a : QCoreApplication::arguments())
        if (a.startsWith("--screenshot=")) target = a.mid(13);
    if (target.isEmpty()) GTEST_SKIP() << "run by TextsFitUnderXvfb";
    const QDir out(target);
    kivotest::FakeClock clock{QDateTime(QDate(2025, 2, 15), QTime(12, 0))};
    {
        FormPref pref;
        pref.start(QString(), QStringLiteral("0123456789abcdef0123456789abcdef"));
        ShootDialog(pref, out.filePath("pref.png"));
        pref.picker->select(58);
        ShootDialog(*pref.picker, out.filePath("picker.png"));
    }
    {
        RangeSetForm range;
        range.start({{RangeSetModule::kStartLabel, 0}, {RangeSetModule::kLengthLabel, 30}},
                    RangeSetModule::kUnitDays);
        ShootDialog(range, out.filePath("range.png"));
    }
    {
        RangeSetForm months;
        months.start({{RangeSetModule::kMonthsLabel, 6}}, RangeSetModule::kUnitMonths);
        ShootDialog(months, out.filePath("months.png"));
    }
    ChartSetForm periods;
    for (UpDownField* field : periods.Text1) field->setValue(30);
    ShootDialog(periods, out.filePath("chartset.png"));
}

}  // namespace
