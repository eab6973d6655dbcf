// The compose window's attachment list (TmpListView) and the widgets that
// take files dropped from the file manager. The rows are the window's part
// table; what a click does is decided by the window's rules.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTableView>
#include <QUrl>

#include <functional>

namespace ComposeWindowUi {

class AttachmentList : public QTableView {
    Q_OBJECT
public:
    explicit AttachmentList(QWidget* parent = nullptr);
    // The rows the view has selected (1-based).
    QList<int> selectedRows() const;
    // Only the title column, on one line per row.
    void showTitlesOnly();

signals:
    void filesDropped(const QList<QUrl>& urls);
    void deletePressed();
    void rowOpened(int row);  // 1-based
    void menuWanted(const QPoint& globalPos);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// Lets a text box take dropped files (a file list) for the attachment list;
// other drops stay the box's own.
class FileDropCatcher : public QObject {
    Q_OBJECT
public:
    FileDropCatcher(QWidget* watched, std::function<void(const QList<QUrl>&)> dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QList<QUrl>&)> dropped_;
};

// The attachment dialog: several files at once, "*.*", opened in folder;
// none when cancelled.
QStringList AttachFileDialog(QWidget* parent, const QString& folder);

}  // namespace ComposeWindowUi
