// The start window: shows the product while the hidden main window loads.
// A key press or a click on its frame closes it; the start-up goes on.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QWidget>

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QFrame* Frame1;
    QLabel* imgLogo;
    QLabel* lblProductName;
    QLabel* lblCompanyProduct;
    QLabel* lblPlatform;
    QLabel* lblVersion;
    QLabel* lblCopyright;
    QLabel* lblWarning;

    // "ﾊﾞｰｼﾞｮﾝ " + major.minor.revision.
    static QString VersionText(int major, int minor, int revision);
    // The picture folder: program folder + "画像" (made when missing).
    static QString PictureFolder(const QString& programFolder);

signals:
    void closedByUser();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
