// The composer's small dialogs as windows: each opens where it was closed
// last (the first time over its compose window), the link box completes
// addresses, and the find window's close box only hides it until the
// composer ends.
#include "composer/ui/html_dialogs.h"

#include "platform/event_wait.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

using namespace ComposeWindowUi;

class HtmlDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.set(settingsDir_.path());
        owner_.setGeometry(100, 80, 500, 300);
        owner_.show();
    }

    // Runs the dialog; while it is up, look is called with it, then it is
    // cancelled unless look closed it.
    void whileOpen(const std::function<void()>& open, const std::function<void(QDialog&)>& look) {
        bool seen = false;
        QTimer::singleShot(0, &owner_, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            look(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        open();
        EXPECT_TRUE(seen);
    }

    QTemporaryDir settingsDir_;
    kivotest::ScopedEnvironment settings_{"KIVO_SETTINGS_DIR"};
    QWidget owner_;
};

TEST_F(HtmlDialogsTest, EachDialogOpensWhereItWasClosedLast) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> open;
    };
    const Case cases[] = {
        {"IMGForm", [](QWidget* w) { (void)HtmlDialogs::ImageDialog(w, QDir::tempPath()); }},
        {"URLForm", [](QWidget* w) { (void)HtmlDialogs::UrlDialog(w, QDir::tempPath()); }},
        {"TableSetForm", [](QWidget* w) { (void)HtmlDialogs::TableDialog(w); }},
        {"RepSetForm", [](QWidget* w) { (void)HtmlDialogs::RepSetDialog(w, 2, QStringLiteral("> ")); }},
    };
    for (const Case& c : cases) {
        const QPoint middle = owner_.frameGeometry().center();
        whileOpen([&] { c.open(&owner_); },
                  [&](QDialog& d) {
                      EXPECT_EQ(d.objectName(), QLatin1String(c.name));
                      EXPECT_LE((d.frameGeometry().center() - middle).manhattanLength(), 4)
                          << c.name << ": the first time over the middle of its window";
                      d.move(140, 95);
                  });
        whileOpen([&] { c.open(&owner_); },
                  [&](QDialog& d) { EXPECT_EQ(d.pos(), QPoint(140, 95)) << c.name; });
    }
}

TEST_F(HtmlDialogsTest, TheLinkBoxCompletesAddressesEnteredBefore) {
    whileOpen([&] { (void)HtmlDialogs::UrlDialog(&owner_, QDir::tempPath()); },
              [](QDialog& d) {
                  auto* text = d.findChild<QLineEdit*>(QStringLiteral("URLText"));
                  text->setText(QStringLiteral("http://example.jp/kazoku/"));
                  d.accept();
              });
    whileOpen([&] { (void)HtmlDialogs::UrlDialog(&owner_, QDir::tempPath()); },
              [](QDialog& d) {
                  auto* text = d.findChild<QLineEdit*>(QStringLiteral("URLText"));
                  ASSERT_NE(text->completer(), nullptr);
                  EXPECT_EQ(text->text(), QStringLiteral("http://"));
                  text->setText(QStringLiteral("http://ex"));
                  emit text->textEdited(text->text());
                  QCompleter* completer = text->completer();
                  ASSERT_EQ(completer->completionModel()->rowCount(), 1);
                  EXPECT_EQ(completer->completionModel()->index(0, 0).data().toString(),
                            QStringLiteral("http://example.jp/kazoku/"));
              });
}

TEST_F(HtmlDialogsTest, TheFindWindowHidesOnItsCloseBoxUntilTheComposerEnds) {
    QPlainTextEdit box;
    box.setPlainText(QStringLiteral("<div>あいう</div>"));
    bool ending = false;
    QPointer<FindWindow> find = new FindWindow(&owner_, [&] { return ending; });
    EXPECT_TRUE(find->windowFlags() & Qt::WindowStaysOnTopHint);
    find->open(&box, 0);
    ASSERT_TRUE(find->isVisible());
    find->move(150, 90);
    find->close();
    EXPECT_FALSE(find->isVisible());
    EventWait::pumpFor(20);
    ASSERT_FALSE(find.isNull()) << "only hidden while the composer runs";
    find->open(&box, 1);
    EXPECT_EQ(find->windowTitle(), QStringLiteral("置換"));
    EXPECT_EQ(find->pos(), QPoint(150, 90));

    ending = true;
    find->close();
    EXPECT_TRUE(EventWait::until([&] { return find.isNull(); }, 5000)) << "closed for good at the end";
    FindWindow again(&owner_, [] { return false; });
    EXPECT_EQ(again.pos(), QPoint(150, 90)) << "its place kept";
}

}  // namespace
