// The composer's small dialogs as windows: each opens where it was closed
// last (the first time over its compose window), the link box completes
// addresses, and the find window's close box only hides it until the
// composer ends.
#include "composer/ui/html_dialogs.h"

#include "platform/event_wait.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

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
                  EXPECT_EQ(text->text(), QStringLiteral("http://example.jp/kazoku/")) << "its last text";
                  text->setText(QStringLiteral("http://ex"));
                  emit text->textEdited(text->text());
                  QCompleter* completer = text->completer();
                  ASSERT_EQ(completer->completionModel()->rowCount(), 1);
                  EXPECT_EQ(completer->completionModel()->index(0, 0).data().toString(),
                            QStringLiteral("http://example.jp/kazoku/"));
              });
}

TEST_F(HtmlDialogsTest, BrowseStartsInTheTemplateFolderAndKeepsTheChosenFilesFolderAndTheLastText) {
    using Open = std::function<std::optional<QString>(QWidget*, const QString&, const HtmlDialogs::BrowseFolder&)>;
    struct Case {
        const char* name;
        Open open;
        const char* file;
        QString expected;  // the text after the file is chosen
    };
    QTemporaryDir base;
    QTemporaryDir stationery;
    ASSERT_TRUE(base.isValid() && stationery.isValid());
    const QString pictures = base.path() + QStringLiteral("/写真");
    ASSERT_TRUE(QDir().mkpath(pictures));
    const Case cases[] = {
        {"IMGForm", HtmlDialogs::ImageDialog, "家族.png", pictures + QStringLiteral("/家族.png")},
        {"URLForm", HtmlDialogs::UrlDialog, "案内.html", QStringLiteral("file://写真/案内.html")},
    };
    for (const Case& c : cases) {
        const QString file = pictures + QLatin1Char('/') + QString::fromUtf8(c.file);
        QFile touch(file);
        ASSERT_TRUE(touch.open(QIODevice::WriteOnly));
        touch.close();
        QString folder = stationery.path() + QLatin1Char('/');
        const HtmlDialogs::BrowseFolder browse{[&] { return folder; }, [&](const QString& f) { folder = f; }};
        QString startedIn;
        std::optional<QString> answer;
        whileOpen(
            [&] { answer = c.open(&owner_, base.path() + QLatin1Char('/'), browse); },
            [&](QDialog& d) {
                EXPECT_EQ(d.objectName(), QLatin1String(c.name));
                if (auto* kind = d.findChild<QComboBox*>(QStringLiteral("KindCombo")))
                    kind->setCurrentText(QStringLiteral("file:"));
                QTimer::singleShot(0, &owner_, [&] {
                    auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                    ASSERT_NE(files, nullptr) << c.name;
                    startedIn = files->directory().absolutePath();
                    files->selectFile(file);
                    static_cast<QDialog*>(files)->accept();  // its own accept takes the selection
                });
                d.findChild<QPushButton*>(QStringLiteral("RefCom"))->click();
                d.accept();
            });
        EXPECT_EQ(QDir(startedIn), QDir(stationery.path())) << c.name << ": starts in the template folder";
        EXPECT_EQ(folder, pictures + QLatin1Char('/')) << c.name << ": the chosen file's folder kept";
        EXPECT_EQ(answer, c.expected) << c.name;
        whileOpen([&] { (void)c.open(&owner_, base.path() + QLatin1Char('/'), browse); },
                  [&](QDialog& d) {
                      EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("URLText"))->text(), c.expected)
                          << c.name << ": opens again with its last text";
                  });
    }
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
