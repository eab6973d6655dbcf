/*
 * Edits two lists of patterns in memory and writes them out only on execute. start fills the lists
 * from their files, regist, check and remove change the copies, and execute saves them, refreshes
 * the screening lists and ends through cancel. Leaving by cancel alone drops the edits, since the
 * next start reads the files again.
 */
#include "settings/spam/meiwaku_set_dialog.h"

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/item_form.h"
#include "foundation/tables/list_box.h"
#include "foundation/tables/pattern_match.h"
#include "foundation/text/wildcard_match.h"
#include "maillib/companions/main_options.h"
#include "settings/spam/meiwaku_texts.h"

#include <utility>

namespace {

using MeiwakuTexts::kRegistered;
using MeiwakuTexts::kTurnOn;

}  // namespace

MeiwakuSetDialog::MeiwakuSetDialog(ProxyOptions& options, SettingsCalls calls)
    : options_(options), calls_(std::move(calls)) {}

void MeiwakuSetDialog::start(int startMode) {
    mode = startMode;
    for (int i = 0; i < 2; ++i) {
        List& list = lists[i];
        ListBox file;
        AllDEF::ListBoxFileLoad(file, SpamListFileName(i));
        list.entries.clear();
        list.selected = -1;
        for (int e = 0; e < file.count(); ++e) {
            list.entries.append({file.text(e), file.itemData(e) == 1});
            // list.text is read here and not set, so the caller fills it before start. The first
            // match wins, because selected is no longer negative afterwards.
            if (list.selected < 0 && AllDEF::WildCardCompare(file.text(e), list.text)) list.selected = e;
        }
    }
}

void MeiwakuSetDialog::regist(int i) {
    List& list = lists[i];
    for (int e = 0; e < list.entries.size(); ++e) {
        if (!AllDEF::PatternMatchChk(list.text, list.entries[e].text)) continue;
        list.selected = e;
        calls_.MsgOk(kRegistered, 3);
        return;
    }
    // Prepending moves the other entries down by one, so index 0 is the new entry.
    list.entries.prepend({list.text, false});
    list.selected = 0;
}

void MeiwakuSetDialog::check(int i, int entry, bool checked) {
    if (entry >= 0 && entry < lists[i].entries.size()) lists[i].entries[entry].checked = checked;
}

void MeiwakuSetDialog::remove(int i) {
    List& list = lists[i];
    if (list.selected < 0 || list.selected >= list.entries.size()) return;
    list.entries.removeAt(list.selected);
    // The old index would now point at the following entry, and a second remove would delete that
    // one too.
    list.selected = -1;
}

void MeiwakuSetDialog::execute() {
    for (int i = 0; i < 2; ++i) {
        ListBox saved;
        for (const Entry& entry : lists[i].entries) saved.addItem(entry.text, entry.checked ? 1 : 0);
        AllDEF::ListBoxFileSave(saved, SpamListFileName(i));
        // SpamList may give no list; then only the file is updated.
        if (ListBox* screening = SpamList(i)) {
            screening->clear();
            AllDEF::ListBoxFileLoad(*screening, SpamListFileName(i));
        }
    }
    cancel();
}

void MeiwakuSetDialog::cancel() {
    if (mode == kFromMail && options_.spamMode == 0 && calls_.MsgYesNo(kTurnOn, 1, 2) == 6) options_.spamMode = 1;
}
