// A user dialog host that saves what the dialog was opened with as soon as
// it shows, for the commands that open the dialog from a list.
#pragma once

#include "entities/users/user_openers.h"

#include <QStringList>

namespace kivotest {

class SavingUserFormHost final : public UserFormHost {
public:
    UserFormLinks links() override {
        UserFormLinks l;
        l.askYesNo = [](const QString&) { return false; };
        l.folderPath = [](int k, const QString& key) { return QStringLiteral("path%1:").arg(k) + key; };
        l.notice = [this](const QString& text) { notices << text; };
        return l;
    }
    void show(UserForm& form) override {
        opened << form.props().NicName[0];
        form.ExeClick();
        saved = form.closed() ? form.result() : 0;
    }
    void beep() override {}
    void settingCountSet(int) override {}

    // The nickname of each user the dialog was opened on; what it refused
    // to save; the row it saved last (0 none).
    QStringList opened;
    QStringList notices;
    int saved = 0;
};

}  // namespace kivotest
