#include "version/file_downloader.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

FileDownloader::FileDownloader(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {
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

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    reply_ = manager_->get(request);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &FileDownloader::onMetaData);
    connect(reply_, &QNetworkReply::readyRead, this, &FileDownloader::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &FileDownloader::onFinished);
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 current, qint64 total) {
        if (!reply_) return;
        emit downloadProgress(current, qMax<qint64>(total, 0),
                              reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                              reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    });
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
}

void FileDownloader::onReadyRead() {
    if (!reply_) return;
    const QByteArray block = reply_->readAll();
    if (!writeFailed_ && file_->write(block) != block.size()) writeFailed_ = true;
    emit downloadSuccess();
}

void FileDownloader::onFinished() {
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    if (reply->error() == QNetworkReply::NoError) {
        const QByteArray rest = reply->readAll();
        if (!writeFailed_ && !rest.isEmpty() && file_->write(rest) != rest.size()) writeFailed_ = true;
    }
    int code = reply->error();
    QString text = reply->errorString();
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
    emit downloadEnd(code, text);
}
