// The version list window's rules without its widgets: the local versions of
// the station's files, the download of the version list, its comparison with
// the local files and the messages that follow. The window shows verList()
// and the button caption and forwards its clicks.
#pragma once

#include "version/file_downloader.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class FrmFileVerInfo : public QObject {
    Q_OBJECT
public:
    struct Ports {
        // A Yes/No question; true for Yes.
        std::function<bool(const QString& title, const QString& text)> ask;
        // A message with OK.
        std::function<void(const QString& title, const QString& text)> tell;
        // Opens an address in the desktop's browser.
        std::function<void(const QString& url)> openBrowser;
    };

    // folder: where the station's programs lie, ending in "/".
    FrmFileVerInfo(const QString& folder, Ports ports, QObject* parent = nullptr);

    // The list lines: name TAB version, and after a comparison its mark.
    const QStringList& verList() const { return verList_; }
    QString buttonCaption() const { return caption_; }
    bool downloadRunning() const { return downloadRunning_; }
    FileDownloader& downloader() { return download_; }
    // Where the downloaded list is kept (the data folder).
    static QString ListFilePath();

    // Load: fills the list with the local versions.
    void load();
    void cmdDoClick();
    // Starts the download, or cancels a running one. Returns once the
    // download it started has ended.
    void getNewVerComClick();
    void onDownloadEnd(int code, const QString& text);
    // Reads the downloaded list into verList(): true when a listed file is
    // missing here or its version differs.
    bool versionListCompare();
    void unload();

signals:
    void changed();

private:
    void setCaption(const QString& caption);

    QString folder_;
    Ports ports_;
    QStringList verList_;
    QString caption_;
    bool downloadRunning_ = false;
    bool unloaded_ = false;
    FileDownloader download_;
};
