// The pop-up window "POP_Form": a thin view over PopForm. Its tool bar, the
// mail list over the spam list with a separator between them, and the status
// bar with the digest and the clock. It stays above other windows while the
// user wants it there and never takes the focus from the window being typed
// in when a list arrives.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QMap>

class NodeListView;
class PopForm;
class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class ViewForm;

class PopFormWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit PopFormWindow(PopForm& form, QWidget* parent = nullptr);
    ~PopFormWindow() override;

    // The place from the last run; then shown with an empty list.
    void placeAndShow();

    // A minimised window shown again.
    void restore();
    // The front without taking the focus: restored and raised.
    void front();
    void topMostSet(bool above);

    NodeListView* mailList() const { return mailList_; }
    NodeListView* spamList() const { return spamList_; }
    QToolBar* toolBar() const { return toolBar_; }
    QAction* button(const QString& key) const { return actions_.value(key); }
    QMenu* mailMenu() const { return mailMenu_; }
    QMenu* spamMenu() const { return spamMenu_; }
    QLabel* digestPanel() const { return panel1_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolBar();
    void buildLists();
    void buildMenus();
    void refresh();
    void layOut();
    void mailMenuOpen(const QPoint& at);
    void separatorMoved();
    int digestChars() const;
    QIcon pictureIcon(const QString& file);
    QIcon standInIcon(const QString& picture);

    PopForm& form_;
    QToolBar* toolBar_ = nullptr;
    QMap<QString, QAction*> actions_;
    QSplitter* splitter_ = nullptr;
    NodeListView* mailList_ = nullptr;
    NodeListView* spamList_ = nullptr;
    QLabel* panel1_ = nullptr;
    QLabel* clock_ = nullptr;
    QMenu* mailMenu_ = nullptr;
    QMenu* spamMenu_ = nullptr;
    QAction* speakEntry_ = nullptr;
    QAction* joinEntry_ = nullptr;
    QAction* comEntries_[4] = {};
    QAction* chgEntries_[4] = {};
    QAction* toolBarEntry_ = nullptr;
    QAction* statusBarEntry_ = nullptr;
    QAction* viewEntry_ = nullptr;
    bool closing_ = false;
    // A list arriving redraws the bar: each picture is decoded once (a file
    // again only when it changes), not at every list.
    struct LoadedIcon {
        QDateTime changed;
        QIcon icon;
    };
    QHash<QString, LoadedIcon> icons_;
    QHash<int, QIcon> standIns_;
};
