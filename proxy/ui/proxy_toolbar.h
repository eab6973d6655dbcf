// The main window's toolbar "Toolbar": nine buttons whose pressed state also
// says whether the mailbox window, the log window and the pop-up notifier
// show. Buttons are known by index (1-based) and by key.
#pragma once

#include <QIcon>
#include <QToolBar>
#include <QVector>

#include <functional>

class QAction;
class ImageList;

class ProxyToolbar : public QToolBar {
    Q_OBJECT
public:
    explicit ProxyToolbar(QWidget* parent = nullptr);

    // Adds the nine buttons with the pictures of the tree image list.
    void ToolbarSetUp(const ImageList* pictures);

    int count() const { return static_cast<int>(buttons_.size()); }
    QAction* button(int index) const;
    QAction* button(const QString& key) const;
    int indexOfKey(const QString& key) const;
    QString key(int index) const;

    // A check button's value (1 pressed, 0 up), set without the handler.
    int value(const QString& key) const;
    void setValue(const QString& key, int value);
    // A button's picture by its key in the tree image list.
    void setPicture(const QString& key, const QString& pictureKey);
    QString pictureKey(const QString& key) const;

    // Called with the button's key when the user clicks it.
    std::function<void(const QString& key)> onClick;

private:
    const ImageList* pictures_ = nullptr;
    QVector<QAction*> buttons_;
};
