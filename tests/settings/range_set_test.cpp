// The range dialog: date labels for a fixed today, the numbers 確定 hands
// back, and the two openers of the mailbox window.
#include "settings/range/range_set.h"
#include "settings/ui/range_set_form.h"
#include "settings/ui/up_down_field.h"

#include "tests/support/fake_clock.h"
#include "tests/support/modal_driver.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace RangeSetModule;

// The labels and the fake clock share this day, so the expected dates and weekdays hold whenever
// the tests run.
const QDate kRangeToday(2025, 2, 15);  // a Saturday

// In days, the first label is today minus the first number, and the second goes back a further
// length minus one, because the start day counts. For 0 and 7 that is 15 February and, six days
// earlier, 9 February. For 45 and 999 it is 1 January 2025 and 998 days before it. In months, 6
// back from February 2025 is August 2024.
TEST(RangeSetLabels, EachNumberShowsTheDateItStandsFor) {
    struct Case {
        const char* unit;
        int fields;
        int first;
        int second;
        const char* firstLabel;
        const char* secondLabel;
    } cases[] = {
        {"d", 2, 0, 7, "2025/02/15(土)", "2025/02/09(日)"},
        {"d", 2, 3, 1, "2025/02/12(水)", "2025/02/12(水)"},
        {"d", 2, 45, 999, "2025/01/01(水)", "2022/04/09(土)"},
        // Typing can take the length below 1: the range then ends after today.
        {"d", 2, 0, 0, "2025/02/15(土)", "2025/02/16(日)"},
        {"m", 1, 6, 0, "2024/08～", "2024/09"},
        {"m", 1, 0, 0, "2025/02～", "2025/03"},
        {"m", 1, 12, 0, "2024/02～", "2024/03"},
    };
    for (const Case& c : cases) {
        const RangeLabels labels = RangeDateLabels(c.unit, kRangeToday, c.fields, c.first, c.second);
        EXPECT_EQ(labels.first, QString::fromUtf8(c.firstLabel)) << c.unit << c.first;
        // The second label is compared for the two-field rows; the one-field dialog hides its
        // second row.
        if (c.fields == 2) {
            EXPECT_EQ(labels.second, QString::fromUtf8(c.secondLabel)) << c.unit << c.second;
        }
    }
}

// The start may be 0 to 999 and the length 1 to 999. So "x", which has no number, gives a length
// of 1 and not 0, and -5 becomes 0. 70000 does not fit in a qint16 and must come out as 999, not
// as a wrapped value. One text gives one value.
TEST(RangeSetLabels, ConfirmingReadsTheLeadingNumberWithinTheArrowsRanges) {
    struct Case {
        QList<QString> typed;
        QList<qint16> values;
    } cases[] = {
        {{"0", "7"}, {0, 7}},
        {{" 12日", "x"}, {12, 1}},
        {{"-5", "70000"}, {0, 999}},
        {{"3"}, {3}},
    };
    for (const Case& c : cases) EXPECT_EQ(RangeValuesOf(c.typed), c.values) << c.typed.join(',').toStdString();
}

class RangeSetDialog : public ::testing::Test {
protected:
    // Sets the dialog's today to the fixed Saturday for the life of each test.
    kivotest::FakeClock clock{QDateTime(kRangeToday, QTime(9, 0))};
};

// Typing moves the dates; the arrows keep the length at 1 or more.
TEST_F(RangeSetDialog, TheMailRangeDialogFollowsTheNumbers) {
    qint16 start = 0;
    qint16 length = 7;
    QStringList seen;
    // The callback has to be registered before the dialog is asked for, because AskMailRange does
    // not return until the dialog is closed. It runs while the dialog is up.
    kivotest::OnNextModal([&](QWidget* modal) {
        auto* form = qobject_cast<RangeSetForm*>(modal);
        ASSERT_NE(form, nullptr);
        seen << form->label1[0]->text() << form->label2[0]->text() << form->label1[1]->text()
             << form->label2[1]->text();
        // Setting the text stands for typing. A start of 2 gives 13 February, and the unchanged
        // length of 7 moves the other end to 7 February.
        form->Text1[0]->field->setText(QStringLiteral("2"));
        seen << form->label2[0]->text() << form->label2[1]->text();
        form->Text1[1]->setValue(1);
        // A step down from 1 must leave 1. A length of one day then shows the start date, 13
        // February, in both rows.
        form->Text1[1]->step(-1);
        seen << form->Text1[1]->field->text() << form->label2[1]->text();
        form->EXE_Com->click();
    });
    EXPECT_TRUE(RangeSetForm::AskMailRange(start, length));
    EXPECT_EQ(seen, (QStringList{"開始日：", "2025/02/15(土)", "期　間：", "2025/02/09(日)", "2025/02/13(木)",
                                 "2025/02/07(金)", "1", "2025/02/13(木)"}));
    // Confirming writes the numbers back through the two references.
    EXPECT_EQ(start, 2);
    EXPECT_EQ(length, 1);
}

TEST_F(RangeSetDialog, CancellingKeepsTheOpenersValues) {
    qint16 start = 3;
    qint16 length = 10;
    kivotest::OnNextModal([&](QWidget* modal) {
        auto* form = qobject_cast<RangeSetForm*>(modal);
        // The field is changed before cancelling, so the test would notice if 9 reached the
        // opener's start of 3.
        form->Text1[0]->setValue(9);
        form->END_Com->click();
    });
    EXPECT_FALSE(RangeSetForm::AskMailRange(start, length));
    EXPECT_EQ(RangeSetResult, 0);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(length, 10);
}

// One field: months with "～", the second row hidden and the buttons higher;
// only a changed value counts as a change.
TEST_F(RangeSetDialog, ThePackedMonthsDialogHasOneField) {
    struct Case {
        const char* typed;
        bool changed;
        qint16 after;
    } cases[] = {{"6", false, 6}, {"9", true, 9}};
    // The two-field dialog is opened and cancelled first just to learn how high its buttons stand,
    // as the measure for the one-field dialog.
    int twoFieldButtonsY = 0;
    kivotest::OnNextModal([&](QWidget* modal) {
        twoFieldButtonsY = qobject_cast<RangeSetForm*>(modal)->EXE_Com->y();
        qobject_cast<RangeSetForm*>(modal)->END_Com->click();
    });
    qint16 unused = 0;
    qint16 unusedLength = 1;
    RangeSetForm::AskMailRange(unused, unusedLength);
    for (const Case& c : cases) {
        qint16 months = 6;
        QString date;
        // Starts at the value that fails the check below, so the test cannot pass without the
        // callback having run.
        bool secondShown = true;
        int buttonsY = 0;
        kivotest::OnNextModal([&](QWidget* modal) {
            auto* form = qobject_cast<RangeSetForm*>(modal);
            // Read before anything is typed, so it shows the opener's 6 months, August 2024, also
            // in the row that types 9.
            date = form->label2[0]->text();
            secondShown = form->Text1[1]->isVisible();
            buttonsY = form->EXE_Com->y();
            form->Text1[0]->field->setText(c.typed);
            form->EXE_Com->click();
        });
        // Confirming an unchanged 6 returns false just as a cancel would; 9 returns true and is
        // written back.
        EXPECT_EQ(RangeSetForm::AskPackedMonths(months), c.changed) << c.typed;
        EXPECT_EQ(months, c.after);
        EXPECT_EQ(date, "2024/08～");
        EXPECT_FALSE(secondShown);
        EXPECT_LT(buttonsY, twoFieldButtonsY);
    }
}

}  // namespace
