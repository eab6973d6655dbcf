// A folder label of the user, group and address-book dialogs: the chosen
// folder's path and key, or the prompt while none is set.
#pragma once

#include <QString>

#include <functional>

struct FolderHolder {
    // The path of folder key for label k; "" when its folder is gone or
    // lies outside the label's area.
    using PathOf = std::function<QString(int, const QString&)>;
    // The folder chooser for label k starting at a key; "" when cancelled.
    using Chooser = std::function<QString(int, const QString&)>;

    QString caption = QStringLiteral("←   クリックしてください！");
    QString key;
    bool enabled = true;

    // Shows key for label k, or the prompt when its path is unknown.
    void show(int k, const QString& newKey, const PathOf& pathOf);
    // Takes the chooser's answer when its path is known; a cancel changes nothing.
    void choose(int k, const Chooser& chooser, const PathOf& pathOf);
};
