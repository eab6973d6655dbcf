#include "version/file_downloader.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

constexpr qint64 kReadAhead = 64 * 1024;

}  // namespace

FileDownloader::FileDownloader(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)), timeLimit_(new QTimer(this)) {
    timeLimit_->setSingleShot(true);
    connect(timeLimit_, &QTimer::timeout, this, [this] {
        if (reply_) stop(tr("The download took longer than %1 seconds").arg(timeLimitMs_ / 1000.0));
    });
    connect(manager_, &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply* reply, QAuthenticator* authenticator) {
                // Handed once a download: a refused pair is not offered again.
                if (reply != reply_ || userName_.isEmpty() || reply->property("asked").toBool()) return;
                reply->setProperty("asked", true);
                authenticator->setUser(userName_);
                authenticator->setPassword(password_);
            });
}

FileDownloader::~FileDownloader() { downloadCancel(); }

void FileDownloader::setUrl(const QString& url) {
    if (!downloading()) url_ = url;
}

void FileDownloader::setFileName(const QString& path) {
    if (!downloading()) fileName_ = path;
}

void FileDownloader::setUserName(const QString& name) {
    if (!downloading()) userName_ = name;
}

void FileDownloader::setPassword(const QString& password) {
    if (!downloading()) password_ = password;
}

void FileDownloader::setMaxBytes(qint64 bytes) {
    if (!downloading()) maxBytes_ = std::max<qint64>(0, bytes);
}

void FileDownloader::setTimeLimit(int milliseconds) {
    if (!downloading()) timeLimitMs_ = std::max(0, milliseconds);
}

bool FileDownloader::download() {
    if (downloading()) return false;
    const QUrl url(url_);
    const QString scheme = url.scheme().toLower();
    // Only the web's own protocols: a list address never reads a local file.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        emit downloadEnd(QNetworkReply::ProtocolUnknownError, tr("Unsupported address: %1").arg(url_));
        return false;
    }
    bool ok = false;
    bool ended = false;
    QEventLoop loop;
    const QMetaObject::Connection end = connect(this, &FileDownloader::downloadEnd, &loop, [&](int code) {
        ok = code == 0;
        ended = true;
        loop.quit();
    });
    file_ = std::make_unique<QSaveFile>(fileName_);
    writeFailed_ = !file_->open(QIODevice::WriteOnly);
    received_ = 0;
    stopped_.clear();

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The answer as it is to be stored: a packed one would be unpacked out
    // of sight of the bound, a few megabytes into gigabytes.
    request.setRawHeader("Accept-Encoding", "identity");
    reply_ = manager_->get(request);
    // The network thread holds no more than this ahead of what is read, so a
    // fast answer cannot fill the memory while the window is busy.
    reply_->setReadBufferSize(kReadAhead);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &FileDownloader::onMetaData);
    connect(reply_, &QNetworkReply::readyRead, this, &FileDownloader::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &FileDownloader::onFinished);
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 current, qint64 total) {
        if (!reply_) return;
        emit downloadProgress(current, qMax<qint64>(total, 0),
                              reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                              reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    });
    if (timeLimitMs_ > 0) timeLimit_->start(timeLimitMs_);
    emit downloadStart();
    if (writeFailed_) reply_->abort();

    if (!ended) loop.exec();
    disconnect(end);
    return ok;
}

void FileDownloader::downloadCancel() {
    if (reply_) reply_->abort();
}

void FileDownloader::onMetaData() {
    if (!reply_) return;
    QString headers;
    for (const auto& [name, value] : reply_->rawHeaderPairs())
        headers += QString::fromLatin1(name) + QStringLiteral(": ") + QString::fromLatin1(value) + QStringLiteral("\r\n");
    emit downloadResponse(reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), headers);
    if (!reply_) return;
    // Packed although asked for as it is: what it unpacks to is not known.
    const QByteArray packing = reply_->rawHeader("Content-Encoding").trimmed().toLower();
    if (!packing.isEmpty() && packing != "identity") {
        stop(tr("The answer is packed (%1)").arg(QString::fromLatin1(packing)));
        return;
    }
    // The length the server announces is enough to refuse the answer.
    bool known = false;
    const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && maxBytes_ > 0 && length > maxBytes_) tooLarge();
}

void FileDownloader::onReadyRead() {
    if (!reply_) return;
    const QByteArray block = reply_->readAll();
    received_ += block.size();
    if (maxBytes_ > 0 && received_ > maxBytes_) {
        tooLarge();
        return;
    }
    if (!writeFailed_ && file_->write(block) != block.size()) writeFailed_ = true;
    emit downloadSuccess();
}

void FileDownloader::tooLarge() { stop(tr("The answer is larger than %1 bytes").arg(maxBytes_)); }

void FileDownloader::stop(const QString& why) {
    if (stopped_.isEmpty()) stopped_ = why;
    reply_->abort();
}

void FileDownloader::onFinished() {
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    ending_ = true;
    timeLimit_->stop();
    // The end is told once the reply is gone and its connection closed: not
    // from inside the reply's own signal, where it cannot be deleted yet and
    // a message box shown for the end would keep it open.
    QMetaObject::invokeMethod(this, [this, reply] { end(reply); }, Qt::QueuedConnection);
}

void FileDownloader::end(QNetworkReply* reply) {
    if (reply->error() == QNetworkReply::NoError) {
        const QByteArray rest = reply->readAll();
        received_ += rest.size();
        if (maxBytes_ > 0 && received_ > maxBytes_) stopped_ = tr("The answer is larger than %1 bytes").arg(maxBytes_);
        else if (!writeFailed_ && !rest.isEmpty() && file_->write(rest) != rest.size()) writeFailed_ = true;
    }
    int code = reply->error();
    QString text = reply->errorString();
    delete reply;
    if (!stopped_.isEmpty()) {
        code = QNetworkReply::UnknownContentError;
        text = stopped_;
    }
    if (code == QNetworkReply::NoError && (writeFailed_ || !file_->commit())) {
        code = QNetworkReply::UnknownContentError;
        text = file_->errorString();
    }
    if (code != QNetworkReply::NoError) {
        file_->cancelWriting();
        if (text.isEmpty()) text = tr("Download failed");
    } else {
        text.clear();
    }
    file_.reset();
    ending_ = false;
    emit downloadEnd(code, text);
}
