// Copies the resource at a URL into a local file (http, https) and reports
// the course of the download as signals: start, progress, the server's
// response, each block of data, and the end with its code (0 success).
// download() returns only after the end, pumping events meanwhile, so the
// owner's window stays live and may cancel.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;
class QTimer;

class FileDownloader : public QObject {
    Q_OBJECT
public:
    explicit FileDownloader(QObject* parent = nullptr);
    ~FileDownloader() override;

    // Changes while a download runs are ignored.
    QString url() const { return url_; }
    void setUrl(const QString& url);
    QString fileName() const { return fileName_; }
    void setFileName(const QString& path);
    // Handed to a server that asks for credentials; an empty user name
    // hands none, and the download fails with the server's refusal.
    QString userName() const { return userName_; }
    void setUserName(const QString& name);
    QString password() const { return password_; }
    void setPassword(const QString& password);

    // The most bytes a resource may have (0: no bound). A longer answer,
    // by its length or by what arrives, is stopped and ends as a failure.
    void setMaxBytes(qint64 bytes);
    qint64 maxBytes() const { return maxBytes_; }
    // The longest a download may take, in milliseconds (0: no limit); a
    // download still running then is stopped and ends as a failure.
    void setTimeLimit(int milliseconds);
    int timeLimit() const { return timeLimitMs_; }

    bool downloading() const { return reply_ != nullptr || ending_; }

    // False at once while a download runs. Otherwise downloads and returns
    // after downloadEnd: true when it succeeded. The file is written only
    // when the whole resource arrived; a failure leaves no file.
    bool download();
    // Aborts a running download, which then ends with a failure code;
    // nothing while idle. The connection is closed at once.
    void downloadCancel();

signals:
    void downloadStart();
    // Bytes so far, bytes in all (0 while unknown), the server's status code
    // (0 before its answer) and its reason text.
    void downloadProgress(qint64 current, qint64 maximum, int statusCode, const QString& statusText);
    // The server's status code and its response headers, one per line.
    void downloadResponse(int statusCode, const QString& headers);
    // One block of data arrived.
    void downloadSuccess();
    // code 0: the file is written; otherwise the failure's code and text.
    void downloadEnd(int code, const QString& text);

private:
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void end(QNetworkReply* reply);
    // Stops a download whose answer is longer than maxBytes_.
    void tooLarge();
    // Stops a download with the reason its end will give.
    void stop(const QString& why);

    QString url_;
    QString fileName_;
    QString userName_;
    QString password_;
    QNetworkAccessManager* manager_;
    QNetworkReply* reply_ = nullptr;
    std::unique_ptr<QSaveFile> file_;
    bool writeFailed_ = false;
    qint64 maxBytes_ = 0;
    qint64 received_ = 0;
    int timeLimitMs_ = 0;
    QTimer* timeLimit_;
    // Why the download was stopped, empty when it was not.
    QString stopped_;
    // The reply has finished; its end is told a moment later.
    bool ending_ = false;
};
