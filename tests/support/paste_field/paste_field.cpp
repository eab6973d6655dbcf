// A text field in a program of its own, for the emoticon picker's paste
// test: a window "PasteField" at the place its arguments give (x y width
// height) holding one line edit with the focus. At start it puts "BEFORE"
// on the clipboard (it owns it until another program takes it). A line
// "field" on standard input is answered with "field=<the field's text>", any
// other line with "clip=<the clipboard's text>" (reading the clipboard asks
// its owner, so a test asks only when the owner may be asked).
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
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            QCoreApplication::quit();
            return;
        }
        QTextStream out(stdout);
        if (QByteArray(buffer, int(got)).startsWith("field"))
            out << "field=" << field.text() << "\n";
        else
            out << "clip=" << QGuiApplication::clipboard()->text() << "\n";
        out.flush();
    });
    return QApplication::exec();
}
