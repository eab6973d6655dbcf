// The family's hands on the real composer's compose window: a received mail
// to forward or answer, the window opened for a request with a caret in its
// editor, clicks into its editor and fields found on the screen, and the
// next mail written read back.
#pragma once

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_registry.h"
#include "platform/event_wait.h"
#include "tests/composer/desk/composer_desk.h"
#include "tests/support/x_screen.h"

#include <X11/keysym.h>

namespace composertest {

// A received mail with a text part, and an HTML part when html is given.
inline QByteArray ReceivedMail(const QByteArray& subject, const QByteArray& text, const QByteArray& html = {}) {
    const QByteArray head = "From: Hanako <hanako@example.org>\r\nTo: taro@example.jp\r\nSubject: " + subject +
                            "\r\nDate: Sat, 01 Mar 2025 10:00:00 +0900\r\nMessage-ID: <m1@example.org>\r\n"
                            "MIME-Version: 1.0\r\n";
    const QByteArray plainPart = "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                                 text.toBase64() + "\r\n";
    if (html.isEmpty()) return head + plainPart;
    return head + "Content-Type: multipart/alternative; boundary=\"b1\"\r\n\r\n--b1\r\n" + plainPart +
           "--b1\r\nContent-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           html.toBase64() + "\r\n--b1--\r\n";
}

// A request for a stored mail of the receive box, from 太郎's account.
inline CompanionRecord StoredMailRequest(const QString& name, qint16 mode) {
    CompanionRecord record;
    record.FilePath = MailBoxPath(MailBoxes::kReceive) + name;
    record.Mode = mode;
    record.SenderAddress = kTaro;
    return record;
}

class ComposerDeskEdits : public ComposerDesk {
protected:
    // A request for the composer, started for it as KivoMail starts it; the
    // window that comes, focused, with a caret in its editor.
    xcb_window_t open(const CompanionRecord& record, const QString& title) {
        if (!startComposer() || !request(record)) return 0;
        const xcb_window_t window = waitWindow(title);
        if (!window || !focus(window) || !waitCaret(window)) return 0;
        return window;
    }
    // A reply to 母's mail to 太郎 ("週末の予定"), its window as open() gives it.
    xcb_window_t openReply() {
        BaseMail base;
        base.to = kTaro;
        put(QStringLiteral("受信/reply"), MailBytes(base));
        return open(StoredMailRequest(QStringLiteral("reply"), 1), QStringLiteral("週末の予定"));
    }
    QImage shot(xcb_window_t window) { return screen().pixels(screen().place(window)); }
    // A click into the editor below its text, as a family member clicks
    // into an empty mail.
    bool clickEditor(xcb_window_t window) {
        const QRect area = EditorArea(shot(window));
        if (area.isEmpty()) return false;
        return click(window, QPoint(area.center().x(), area.bottom() - 20));
    }
    bool click(xcb_window_t window, QPoint inside) {
        screen().click(screen().place(window).topLeft() + inside);
        EventWait::pumpFor(300);
        return true;
    }
    // The white boxes down the window, from the top: the short ones are the
    // fields (To, Cc, the subject, the sender), looked for just inside their
    // left edge where no text reaches; the tall ones, two thirds across, the
    // reply pane and the editor.
    struct Boxes {
        QList<QRect> fields;
        QList<QRect> areas;
    };
    static QList<QRect> WhiteRuns(const QImage& image, int x) {
        QList<QRect> runs;
        for (int y = 0; y < image.height();) {
            if (!White(image.pixel(x, y))) {
                ++y;
                continue;
            }
            const int top = y;
            while (y < image.height() && White(image.pixel(x, y))) ++y;
            runs << QRect(x, top, 1, y - top);
        }
        return runs;
    }
    Boxes boxes(xcb_window_t window) {
        const QImage image = shot(window);
        Boxes found;
        if (image.isNull()) return found;
        for (const QRect& run : WhiteRuns(image, image.width() * 2 / 3))
            if (run.height() >= 60) found.areas << run;
        if (found.areas.isEmpty()) return found;
        // The fields' left edge: from the first field two thirds across,
        // leftwards to its frame, a line down the whole of it (its text's
        // letters are not).
        QRect first;
        for (const QRect& run : WhiteRuns(image, image.width() * 2 / 3))
            if (first.isEmpty() && run.height() >= 10) first = run;
        const auto frame = [&](int x) {
            for (int y = first.top(); y <= first.bottom(); ++y)
                if (White(image.pixel(x, y))) return false;
            return true;
        };
        int left = image.width() * 2 / 3;
        while (left > 0 && !frame(left - 1)) --left;
        for (const QRect& run : WhiteRuns(image, left + 1)) {
            if (run.top() >= found.areas.first().top()) break;
            if (run.height() >= 10) found.fields << QRect(left + 1, run.top(), image.width() / 3, run.height());
        }
        return found;
    }
    // Clicks the field (0 To, 1 Cc, 2 the subject, 3 the sender) at its end.
    bool clickField(xcb_window_t window, int field) {
        const Boxes found = boxes(window);
        if (found.fields.size() <= field) return false;
        if (!click(window, found.fields[field].center())) return false;
        return screen().key(XK_End);
    }
    // The next mail the composer wrote into the box, read back.
    std::optional<ReadMail> written(int box) {
        const QString path = waitMailWritten(box);
        if (!path.isEmpty()) return ReadBack(path);
        // What stood in the way, for a look by hand.
        kivotest::KeepShot(screen().pixels(screen().whole()),
                           QStringLiteral("desk-nothing-written-") +
                               QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                               QStringLiteral(".png"));
        return std::nullopt;
    }
};

}  // namespace composertest
