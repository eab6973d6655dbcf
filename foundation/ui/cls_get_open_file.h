// The file dialog as the station's code uses it: properties set before the
// dialog, results read after it. Stands on Qt's own (non-native) file dialog.
#pragma once

#include <QString>

class QWidget;

// OPENFILENAME flags the station gives.
constexpr quint32 OFN_OVERWRITEPROMPT = 0x2;
constexpr quint32 OFN_HIDEREADONLY = 0x4;
constexpr quint32 OFN_NOCHANGEDIR = 0x8;
constexpr quint32 OFN_NOVALIDATE = 0x100;
constexpr quint32 OFN_ALLOWMULTISELECT = 0x200;
constexpr quint32 OFN_FILEMUSTEXIST = 0x1000;
constexpr quint32 OFN_EXPLORER = 0x80000;

// What a cancelled dialog reports when CancelError is set.
constexpr int kCommonDialogCancelError = 32755;

class clsGetOpenFile {
public:
    QWidget* hwnd = nullptr;
    bool CancelError = false;
    QString DefaultExt;
    QString DialogTitle;
    // In: the initial name. Out: the chosen file; with a multiple selection
    // of several files the folder, NUL, and the names separated by NUL.
    QString FileName;
    QString FileTitle;
    QString Filter;
    int FilterIndex = 0;
    quint32 flags = 0;
    QString InitDir;
    qint32 MaxFileSize = 0;
    qint32 ExtendedError = 0;
    QString DirectoryName;

    // Each returns 0, or kCommonDialogCancelError when the dialog was
    // cancelled (or gave a name with a wildcard) and CancelError is set.
    int ShowOpen();
    int ShowSave();

private:
    static QString FilterToNull(const QString& filter);
    int DialogShow(int mode);
};
