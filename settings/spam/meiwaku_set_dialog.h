// The spam lists dialog without its widgets: the subject list (0) and the
// sender list (1), each entry a pattern with its flag (checked: the matching
// mail is deleted on the provider's server; unchecked: held there). The
// edits stay in the dialog until 実行 rewrites both files and reloads the
// lists the screening reads.
#pragma once

#include "settings/mailchk/mailchk_calls.h"

#include <QList>
#include <QString>

struct ProxyOptions;

class MeiwakuSetDialog {
public:
    static constexpr int kFromSettings = 0;
    static constexpr int kFromMail = 1;

    struct Entry {
        QString text;
        bool checked = false;
    };
    struct List {
        QString text;  // what to register
        QList<Entry> entries;
        int selected = -1;
    };

    MeiwakuSetDialog(ProxyOptions& options, SettingsCalls calls);

    // Start: both lists loaded fresh from their files; the entry that matches
    // each text is selected.
    void start(int mode);
    // 登録 of list i: a new entry at the top, unchecked; an entry that
    // already covers the text is selected and the text refused.
    void regist(int i);
    // The check mark of an entry: its flag.
    void check(int i, int entry, bool checked);
    // 削除 of list i: the selected entry goes.
    void remove(int i);
    // 実行: both files rewritten and the screening's lists reloaded; then as
    // ｷｬﾝｾﾙ.
    void execute();
    // ｷｬﾝｾﾙ: opened from a mail with screening off, asks to turn it on.
    void cancel();

    List lists[2];
    int mode = kFromSettings;

private:
    ProxyOptions& options_;
    SettingsCalls calls_;
};
