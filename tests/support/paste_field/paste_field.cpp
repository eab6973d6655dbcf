// A text field in a program of its own, for the emoticon picker's paste
// test: a window "PasteField" at the place its arguments give (x y width
// height) holding one line edit with the focus. At start it puts "BEFORE"
// on the clipboard (it owns it until another program takes it). Each line
// read from standard input is answered with one line on standard output:
// "field=<the field's text>\tclip=<the clipboard's text>".
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QLineEdit field;
    field.setWindowTitle(QStringLiteral("PasteField"));
    if (args.size() >= 5)
        field.setGeometry(args[1].toInt(), args[2].toInt(), args[3].toInt(), args[4].toInt());
    field.show();
    field.setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("BEFORE"));

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            QCoreApplication::quit();
            return;
        }
        QTextStream out(stdout);
        out << "field=" << field.text() << "\tclip=" << QGuiApplication::clipboard()->text() << "\n";
        out.flush();
    });
    return QApplication::exec();
}
