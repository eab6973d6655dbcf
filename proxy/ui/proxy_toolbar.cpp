/*
 * Builds the toolbar from a fixed table and gives access to its buttons by key or by 1-based
 * index. ToolbarSetUp has to run before the other calls have any effect. From then on a user's
 * click goes out through onClick, while values set by the program stay silent, so callers can
 * correct a button without starting its action.
 */
#include "proxy/ui/proxy_toolbar.h"

#include "foundation/controls/tool_style.h"
#include "foundation/ui/station_pictures.h"

#include <QAction>
#include <QIcon>

namespace {

struct ButtonSpec {
    const char* key;
    ToolStyle style;
    const char* picture;
    const char* tip;
};

// In the toolbar's order; the separators have no key.
const ButtonSpec kButtons[] = {
    {"TopMode", ToolStyle::Check, "FRONT", "前面表示解除"},
    {"FileSave", ToolStyle::Check, "SAVE", "メールの変更内容／自動更新をファイルに書込む"},
    {"Regist", ToolStyle::Check, "REGIST", "設定変更"},
    {"", ToolStyle::Separator, "", ""},
    {"PopUpMail", ToolStyle::Check, "PREVIEW", "受信メール表示"},
    {"DetailMail", ToolStyle::Check, "EXPLORER", "メール詳細表示"},
    {"MailLog", ToolStyle::Check, "LOG", "通信ログ表示"},
    {"", ToolStyle::Separator, "", ""},
    {"Help", ToolStyle::Plain, "HELP", "ヘルプ"},
};

}  // namespace

ProxyToolbar::ProxyToolbar(QWidget* parent) : QToolBar(parent) { setObjectName(QStringLiteral("Toolbar")); }

// Call once, as each call appends another full set. The image list is kept by pointer for later
// picture changes, so it must outlive its use here.
void ProxyToolbar::ToolbarSetUp(const ImageList* pictures) {
    pictures_ = pictures;
    for (const ButtonSpec& spec : kButtons) {
        QAction* action = spec.style == ToolStyle::Separator ? addSeparator() : addAction(QString::fromUtf8(spec.key));
        // Separators take an index too: TopMode is 1, the first separator 4, PopUpMail 5 and Help
        // 9.
        buttons_.append(action);
        if (spec.style == ToolStyle::Separator) continue;
        const QString key = QString::fromUtf8(spec.key);
        // The object name serves as the key and must be set before setPicture, which finds the
        // button by it.
        action->setObjectName(key);
        action->setCheckable(spec.style == ToolStyle::Check);
        action->setToolTip(QString::fromUtf8(spec.tip));
        setPicture(key, QString::fromUtf8(spec.picture));
        // triggered comes from a user's click but not from setChecked, which keeps setValue from
        // calling back.
        connect(action, &QAction::triggered, this, [this, key] {
            if (onClick) onClick(key);
        });
    }
}

QAction* ProxyToolbar::button(int index) const {
    return index >= 1 && index <= buttons_.size() ? buttons_[index - 1] : nullptr;
}

QAction* ProxyToolbar::button(const QString& key) const { return button(indexOfKey(key)); }

int ProxyToolbar::indexOfKey(const QString& key) const {
    // Separators have an empty object name, so without this test an empty key would find index 4.
    if (key.isEmpty()) return 0;
    for (int i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->objectName() == key) return i + 1;
    // 0 is no valid index, so button() turns an unknown key into null.
    return 0;
}

QString ProxyToolbar::key(int index) const {
    const QAction* a = button(index);
    return a ? a->objectName() : QString();
}

int ProxyToolbar::value(const QString& key) const {
    const QAction* a = button(key);
    return a && a->isChecked() ? 1 : 0;
}

void ProxyToolbar::setValue(const QString& key, int value) {
    if (QAction* a = button(key)) a->setChecked(value != 0);
}

void ProxyToolbar::setPicture(const QString& key, const QString& pictureKey) {
    QAction* a = button(key);
    if (!a) return;
    // The key is stored on the action because an icon cannot be asked which picture it came from.
    a->setProperty("pictureKey", pictureKey);
    a->setIcon(StationPictures::Picture(pictures_, pictureKey));
}

QString ProxyToolbar::pictureKey(const QString& key) const {
    const QAction* a = button(key);
    return a ? a->property("pictureKey").toString() : QString();
}
