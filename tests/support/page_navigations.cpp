/*
 * Follows one page of a browser through its debugging port: the page list comes over plain HTTP,
 * then commands and events travel as JSON over a WebSocket spoken by hand on a QTcpSocket. Attach
 * comes first; frames, evaluate and the commit counts work on the socket it opens. Commands go out
 * through send with a fresh id, and pump reads what arrives until that id is answered. Whichever
 * call runs pump, it also counts navigations and notes a crash, so events that arrive ahead of an
 * answer are not lost.
 */
#include "tests/support/page_navigations.h"

#include "platform/event_wait.h"
#include "tests/support/loopback_port.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrl>

namespace kivotest {

namespace {

constexpr char kHost[] = "127.0.0.1";

// The answer of the debugging port's HTTP side to a GET, its body only;
// empty when it did not answer within the time.
QByteArray HttpGet(quint16 port, const QByteArray& path, int timeoutMs) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QString::fromLatin1(kHost)), port);
    QByteArray answer;
    bool sent = false;
    qsizetype bodyAt = -1;
    qsizetype length = -1;
    EventWait::until(
        [&] {
            if (socket.state() == QAbstractSocket::UnconnectedState) return true;
            if (socket.state() != QAbstractSocket::ConnectedState) return false;
            if (!sent) {
                socket.write("GET " + path + " HTTP/1.1\r\nHost: " + kHost + ':' + QByteArray::number(port) +
                             "\r\n\r\n");
                sent = true;
            }
            answer += socket.readAll();
            // The header's end is looked for until found, then the length is read once. The 15
            // characters cut off are the name with its colon: "Content-Length: 42" leaves 42 after
            // trimming.
            if (bodyAt < 0 && (bodyAt = answer.indexOf("\r\n\r\n")) >= 0) {
                bodyAt += 4;
                for (const QByteArray& line : answer.left(bodyAt).split('\n'))
                    if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
            }
            return bodyAt >= 0 && length >= 0 && answer.size() - bodyAt >= length;
        },
        timeoutMs);
    if (bodyAt < 0 || length < 0 || answer.size() - bodyAt < length) return {};
    return answer.mid(bodyAt, length);
}

// Every frame of a frame tree, the top one first.
void CollectFrames(const QJsonObject& tree, QStringList& urls) {
    const QJsonObject frame = tree.value(QStringLiteral("frame")).toObject();
    // The protocol keeps the fragment apart from the url, so the two are joined: a page at /a with
    // #b is listed as /a#b.
    urls << frame.value(QStringLiteral("url")).toString() + frame.value(QStringLiteral("urlFragment")).toString();
    for (const QJsonValue child : tree.value(QStringLiteral("childFrames")).toArray()) CollectFrames(child.toObject(), urls);
}

}  // namespace

PageNavigations::PageNavigations() : port_(quint16(FreeLoopbackPort())) {
    variable_.set(QStringLiteral("%1:%2").arg(QLatin1String(kHost)).arg(port_));
}

PageNavigations::~PageNavigations() = default;

bool PageNavigations::attach(const std::function<bool(const QString&)>& which, int timeoutMs) {
    error_.clear();
    QString address;
    QStringList seen;
    EventWait::until(
        [&] {
            const QJsonArray targets = QJsonDocument::fromJson(HttpGet(port_, "/json/list", 5000)).array();
            seen.clear();
            for (const QJsonValue target : targets) {
                const QJsonObject o = target.toObject();
                if (o.value(QStringLiteral("type")).toString() != QLatin1String("page")) continue;
                const QString url = o.value(QStringLiteral("url")).toString();
                seen << url;
                // When several pages pass which, the last in the list is taken.
                if (which(url)) address = o.value(QStringLiteral("webSocketDebuggerUrl")).toString();
            }
            if (address.isEmpty()) EventWait::pumpFor(200);
            return !address.isEmpty();
        },
        timeoutMs);
    if (address.isEmpty()) {
        error_ = QStringLiteral("no such page; the browser shows: ") + seen.join(QStringLiteral(" | "));
        return false;
    }

    socket_ = std::make_unique<QTcpSocket>();
    socket_->connectToHost(QHostAddress(QString::fromLatin1(kHost)), port_);
    if (!EventWait::until([&] { return socket_->state() == QAbstractSocket::ConnectedState; }, 10000)) {
        error_ = QStringLiteral("the debugging port took no connection");
        return false;
    }
    QByteArray key(16, '\0');
    for (char& c : key) c = char(QRandomGenerator::global()->bounded(256));
    socket_->write("GET " + QUrl(address).path().toLatin1() + " HTTP/1.1\r\nHost: " + kHost + ':' +
                   QByteArray::number(port_) +
                   "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                   "Sec-WebSocket-Key: " +
                   key.toBase64() + "\r\n\r\n");
    qsizetype end = -1;
    EventWait::until(
        [&] {
            pending_ += socket_->readAll();
            return (end = pending_.indexOf("\r\n\r\n")) >= 0 || socket_->state() != QAbstractSocket::ConnectedState;
        },
        10000);
    if (end < 0 || !pending_.startsWith("HTTP/1.1 101")) {
        error_ = QStringLiteral("the debugging port refused the page: ") + QString::fromLatin1(pending_.left(200));
        return false;
    }
    // Only the HTTP header goes; bytes after it already belong to the first WebSocket frame and
    // must stay for readMessage.
    pending_.remove(0, end + 4);
    // Navigation and crash events are sent only once their domains are enabled, and each answer is
    // awaited so that both are on before attach returns. The commit count starts from 0 after
    // that.
    for (const char* domain : {"Page.enable", "Inspector.enable"}) {
        const int id = nextId_++;
        if (!send({{QStringLiteral("id"), id}, {QStringLiteral("method"), QLatin1String(domain)}})) return false;
        if (pump(id, 30000).isEmpty()) {
            error_ = QStringLiteral("the page did not answer");
            return false;
        }
    }
    commits_ = 0;
    return true;
}

QStringList PageNavigations::frames(int timeoutMs) {
    const int id = nextId_++;
    if (!send({{QStringLiteral("id"), id}, {QStringLiteral("method"), QStringLiteral("Page.getFrameTree")}})) return {};
    const QJsonObject answer = pump(id, timeoutMs);
    QStringList urls;
    const QJsonObject tree = answer.value(QStringLiteral("result")).toObject().value(QStringLiteral("frameTree")).toObject();
    if (!tree.isEmpty()) CollectFrames(tree, urls);
    return urls;
}

bool PageNavigations::waitForFrames(const QStringList& required, int timeoutMs) {
    return EventWait::until(
        [&] {
            last_ = frames(5000);
            // Each required entry uses up one frame, so a url listed twice needs two frames, while
            // frames beyond the required ones do not matter. For required [a, a], the frames [a,
            // b] fail and [a, b, a] pass.
            QStringList left = last_;
            for (const QString& frame : required)
                if (!left.removeOne(frame)) {
                    EventWait::pumpFor(200);
                    return false;
                }
            return true;
        },
        timeoutMs);
}

int PageNavigations::commitsOnceShown(const QStringList& required, int watchMs) {
    if (!waitForFrames(required, 60000)) return -1;
    // The result is a difference, so navigations counted before the watch are left out: 2 before
    // and 5 after gives 3. The -1 above means the frames did not come within the minute.
    const int before = commits();
    EventWait::pumpFor(watchMs);
    return commits() - before;
}

QString PageNavigations::evaluate(const QString& expression, int timeoutMs) {
    const int id = nextId_++;
    const QJsonObject params{{QStringLiteral("expression"), expression}, {QStringLiteral("returnByValue"), true}};
    if (!send({{QStringLiteral("id"), id},
               {QStringLiteral("method"), QStringLiteral("Runtime.evaluate")},
               {QStringLiteral("params"), params}}))
        return {};
    const QJsonObject result = pump(id, timeoutMs).value(QStringLiteral("result")).toObject();
    // An expression that throws is answered too; its details go to error_ and the caller gets an
    // empty string, as it does for undefined.
    if (result.contains(QStringLiteral("exceptionDetails"))) {
        error_ = QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact));
        return {};
    }
    const QJsonValue value = result.value(QStringLiteral("result")).toObject().value(QStringLiteral("value"));
    if (value.isUndefined()) return {};
    // The value is wrapped in an array to be written as a JSON document, and the brackets are cut
    // off again: 7 becomes [7], then 7. A string keeps its JSON quotes.
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

bool PageNavigations::waitForEnd(int timeoutMs) {
    return EventWait::until(
        [&] {
            // With id 0 and no time, pump only takes what is there; the loop around it does the
            // waiting.
            pump(0, 0);
            return ended_ || !socket_ || socket_->state() != QAbstractSocket::ConnectedState;
        },
        timeoutMs);
}

int PageNavigations::commits() {
    pump(0, 0);
    return commits_;
}

bool PageNavigations::send(const QJsonObject& message) {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) {
        error_ = QStringLiteral("not attached");
        return false;
    }
    // A client's frame: final, text, masked.
    const QByteArray payload = QJsonDocument(message).toJson(QJsonDocument::Compact);
    // 0x81 is the final bit with opcode 1 for text; 0x80 in the second byte marks the mask. A
    // payload of 20 bytes gives 0x94 there, one of 300 gives 0xfe followed by 0x01 0x2c.
    QByteArray frame(1, char(0x81));
    if (payload.size() < 126) {
        frame += char(0x80 | payload.size());
    } else {
        frame += char(0x80 | 126);
        frame += char((payload.size() >> 8) & 0xff);
        frame += char(payload.size() & 0xff);
    }
    QByteArray mask(4, '\0');
    for (char& c : mask) c = char(QRandomGenerator::global()->bounded(256));
    frame += mask;
    for (qsizetype i = 0; i < payload.size(); ++i) frame += char(payload[i] ^ mask[i % 4]);
    return socket_->write(frame) == frame.size();
}

// Takes one whole frame off the front of pending_, or returns false and leaves pending_ as it was,
// so a frame that arrives in pieces is tried again after the next read. A second byte of 0x7e with
// 0x01 0x2c after it means 300 bytes from offset 4.
bool PageNavigations::readMessage(QByteArray& message) {
    // The server's frames: unmasked, one message each.
    if (pending_.size() < 2) return false;
    const auto b1 = quint8(pending_[1]);
    qsizetype at = 2;
    quint64 length = b1 & 0x7f;
    if (length == 126 || length == 127) {
        const int bytes = length == 126 ? 2 : 8;
        if (pending_.size() < at + bytes) return false;
        length = 0;
        for (int i = 0; i < bytes; ++i) length = (length << 8) | quint8(pending_[at + i]);
        at += bytes;
    }
    if (quint64(pending_.size() - at) < length) return false;
    message = pending_.mid(at, qsizetype(length));
    pending_.remove(0, at + qsizetype(length));
    return true;
}

// Returns the answer with this id, or an empty object when it did not come in time. Id 0 matches
// no message, which is how callers ask for events only. A timeout of 0 makes one pass without
// waiting.
QJsonObject PageNavigations::pump(int id, int timeoutMs) {
    QJsonObject answer;
    const auto readAll = [&] {
        if (!socket_) return true;
        pending_ += socket_->readAll();
        QByteArray message;
        // The buffered messages are handled to the last whole one even after the answer is found,
        // as events behind it count too.
        while (readMessage(message)) {
            const QJsonObject o = QJsonDocument::fromJson(message).object();
            const QString method = o.value(QStringLiteral("method")).toString();
            if (method == QLatin1String("Page.frameNavigated")) ++commits_;
            if (method == QLatin1String("Inspector.targetCrashed")) ended_ = true;
            if (id != 0 && o.value(QStringLiteral("id")).toInt() == id) answer = o;
        }
        return !answer.isEmpty();
    };
    if (timeoutMs <= 0) {
        EventWait::pumpOnce();
        readAll();
    } else {
        EventWait::until(readAll, timeoutMs);
    }
    return answer;
}

}  // namespace kivotest
