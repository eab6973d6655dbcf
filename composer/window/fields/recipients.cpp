/*
 * Holds the To and Cc texts and passes copies of them to the picker, which may rewrite them. The
 * members take the new texts after the picker has agreed, so a refusal leaves both fields as they
 * were. Mode 0 is used for picking, mode 1 for completing unseen.
 */
#include "composer/window/fields/recipients.h"

namespace ComposeWindow {

// Without a picker this answers false, which the callers treat like a refusal.
bool Recipients::ask(int target, int listMode, QString& to, QString& cc, int mode) const {
    return picker_ && picker_(target, listMode, to, cc, mode);
}

bool Recipients::pick(int index, int listMode) {
    QString to = to_;
    QString cc = cc_;
    if (!ask(index == 1 ? 1 : 0, listMode, to, cc, 0)) return false;
    to_ = to;
    cc_ = cc;
    return true;
}

bool Recipients::complete(int index, int listMode) {
    QString& field = index == 1 ? cc_ : to_;
    if (field.isEmpty()) return false;
    // The other field is handed over empty, so its text plays no part in the completion and
    // whatever comes back for it is dropped.
    QString to = index == 1 ? QString() : to_;
    QString cc = index == 1 ? cc_ : QString();
    if (!ask(0, listMode, to, cc, 1)) return false;
    const QString& completed = index == 1 ? cc : to;
    if (completed == field) return false;
    field = completed;
    return true;
}

bool Recipients::check(int listMode) {
    QString to = to_;
    QString cc = cc_;
    if (!ask(0, listMode, to, cc, 1)) return false;
    // Compared before the members are overwritten; afterwards the texts would always be equal.
    const bool changed = to != to_ || cc != cc_;
    to_ = to;
    cc_ = cc;
    return changed;
}

}  // namespace ComposeWindow
