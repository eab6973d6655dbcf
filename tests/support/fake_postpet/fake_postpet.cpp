// A PostPet client for the pet switcher's tests. Copied into a PostPet
// folder under a PostPet program name, it keeps its pet there as the client
// does: with "PostPet設定.ppc" (whose text is the pet's name) it shows the
// pet's window "PostPet（name）のお部屋"; without one it runs its set-up of a
// new pet (windows "PostPet for Windows 2.0 Setup1", then "... Setup2"),
// writes the new pet's files and shows the main window and the pet's window.
// Asked to close (the window manager's close), it notes the close in its
// receive holder and ends.
//
// Environment: KIVO_FAKE_POSTPET_NEW_PET, the new pet's name ("ピピ").
// KIVO_FAKE_POSTPET_MAIL, a file: the client's mail side instead. Its one
// window "PostPet for Windows 2.0" has ﾌｧｲﾙ(&F) → 新規作成(&N), which opens
// a new mail (address, subject, the pet's choice, the body, whose first line
// asks for the text); the mail's fields are written to the file (JSON) at
// every change.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTimer>

namespace {

constexpr int kSetupStepMs = 400;

QString folder() { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }

void append(const QString& path, const QByteArray& line) {
    QFile f(path);
    if (f.open(QIODevice::Append)) f.write(line + '\n');
}

class PetWindow : public QLabel {
public:
    explicit PetWindow(const QString& title) : QLabel(title) {
        setWindowTitle(title);
        setMinimumSize(240, 80);
        setAlignment(Qt::AlignCenter);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        QDir().mkpath(folder() + QStringLiteral("受信フォルダ"));
        append(folder() + QStringLiteral("受信フォルダ/closed.txt"), windowTitle().toUtf8());
        QLabel::closeEvent(event);
        QCoreApplication::quit();
    }
};

// The new mail's fields, as the test reads them back.
void WriteMail(const QString& file, const QString& to, const QString& subject, const QString& body) {
    const QJsonObject mail{{"to", to}, {"subject", subject}, {"body", body}};
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return;
    out.write(QJsonDocument(mail).toJson());
    out.commit();
}

int MailSide(QApplication& app, const QString& file) {

    QMainWindow main;
    main.setWindowTitle(QStringLiteral("PostPet for Windows 2.0"));
    main.setCentralWidget(new QLabel(QStringLiteral("PostPet")));
    main.resize(320, 160);
    QWidget* mail = nullptr;
    QMenu* menu = main.menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    QObject::connect(menu->addAction(QStringLiteral("新規作成(&N)")), &QAction::triggered, [&] {
        if (mail) return;
        mail = new QWidget;
        mail->setWindowTitle(QStringLiteral("新規メール"));
        auto* to = new QLineEdit(mail);
        auto* subject = new QLineEdit(mail);
        auto* pet = new QComboBox(mail);
        pet->addItems({QStringLiteral("ピピ"), QStringLiteral("モモ")});
        auto* body = new QPlainTextEdit(mail);
        body->setPlainText(QStringLiteral("（ここに本文を書いてください）"));
        auto* form = new QFormLayout(mail);
        form->addRow(QStringLiteral("宛先"), to);
        form->addRow(QStringLiteral("件名"), subject);
        form->addRow(QStringLiteral("ペット"), pet);
        form->addRow(body);
        const auto write = [=] { WriteMail(file, to->text(), subject->text(), body->toPlainText()); };
        QObject::connect(to, &QLineEdit::textChanged, write);
        QObject::connect(subject, &QLineEdit::textChanged, write);
        QObject::connect(body, &QPlainTextEdit::textChanged, write);
        mail->resize(420, 300);
        mail->show();
        mail->activateWindow();
        to->setFocus();
    });
    main.show();
    const int rc = app.exec();
    delete mail;
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const QString mailFile = qEnvironmentVariable("KIVO_FAKE_POSTPET_MAIL"); !mailFile.isEmpty())
        return MailSide(app, mailFile);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString settings = folder() + QStringLiteral("PostPet設定.ppc");
    PetWindow* pet = nullptr;
    PetWindow* main = nullptr;
    const auto showPet = [&] {
        QFile f(settings);
        const QString name = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
        pet = new PetWindow(QStringLiteral("PostPet（") + name + QStringLiteral("）のお部屋"));
        pet->show();
    };
    if (QFile::exists(settings)) {
        showPet();
    } else {
        auto* setup = new QLabel(QStringLiteral("Setup"));
        setup->setWindowTitle(QStringLiteral("PostPet for Windows 2.0 Setup1"));
        setup->setMinimumSize(240, 80);
        setup->show();
        QTimer::singleShot(kSetupStepMs, [&, setup] {
            setup->setWindowTitle(QStringLiteral("PostPet for Windows 2.0 Setup2"));
            QTimer::singleShot(kSetupStepMs, [&, setup] {
                QString name = qEnvironmentVariable("KIVO_FAKE_POSTPET_NEW_PET");
                if (name.isEmpty()) name = QStringLiteral("ピピ");
                QFile f(settings);
                if (f.open(QIODevice::WriteOnly)) f.write(name.toUtf8());
                f.close();
                QDir().mkpath(folder() + QStringLiteral("受信フォルダ"));
                QDir().mkpath(folder() + QStringLiteral("送信フォルダ"));
                setup->close();
                main = new PetWindow(QStringLiteral("PostPet for Windows 2.0"));
                main->show();
                showPet();
            });
        });
    }
    const int rc = QApplication::exec();
    delete pet;
    delete main;
    return rc;
}
