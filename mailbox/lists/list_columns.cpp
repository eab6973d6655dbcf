/*
 * Holds the visibility and order texts of the mailbox lists in two maps keyed by list kind, and
 * moves them to and from the settings store. One table decides which kinds exist, and the
 * constructor, load and save all walk it, so both maps have an entry for each of its kinds from
 * the start. The setters change memory only; nothing is stored until save runs.
 */
#include "mailbox/lists/list_columns.h"

#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"

namespace {

// TreeFormStore writes the same column keys, so a renamed key has to change in both tables.
const QString kTreeFormSection = QStringLiteral("TreeForm");

struct ColumnChoiceKeys {
    int listKind;
    const char16_t* showKey;
    const char16_t* showDefault;
    const char16_t* orderKey;
};

// In the order the window writes them.
constexpr ColumnChoiceKeys kColumnChoiceKeys[] = {
    {7, u"ツリーメール表示項目", u"1111", u"ツリーメール列表示順番"},
    {8, u"インポートメール表示項目", u"11111", u"インポートメール列表示順番"},
    {9, u"ツリーアカウント表示項目", u"111", u"ツリーアカウント列表示順番"},
    {10, u"ツリーユーザー表示項目", u"111", u"ツリーユーザー列表示順番"},
    {11, u"ツリーメーラー表示項目", u"111", u"ツリーメーラー列表示順番"},
    {16, u"迷惑メール表示項目", u"11111", u"迷惑メール列表示順番"},
    {17, u"アドレス表示項目", u"11", u"アドレス列表示順番"},
    {19, u"保存ホルダー表示項目", u"111", u"保存ホルダー列表示順番"},
};

}  // namespace

// Guards the setters: a text for a kind outside the table, such as 12, is dropped silently and the
// maps gain no entry.
bool ListColumnChoice::HasChoice(int listKind) {
    for (const ColumnChoiceKeys& k : kColumnChoiceKeys)
        if (k.listKind == listKind) return true;
    return false;
}

ListColumnChoice::ListColumnChoice() {
    for (const ColumnChoiceKeys& k : kColumnChoiceKeys) {
        show_.insert(k.listKind, QString::fromUtf16(k.showDefault));
        order_.insert(k.listKind, QString());
    }
}

void ListColumnChoice::setShow(int listKind, const QString& text) {
    if (HasChoice(listKind)) show_.insert(listKind, text);
}

void ListColumnChoice::setOrder(int listKind, const QString& text) {
    if (HasChoice(listKind)) order_.insert(listKind, text);
}

void ListColumnChoice::load() {
    using SettingsStore::GetSetting;
    for (const ColumnChoiceKeys& k : kColumnChoiceKeys) {
        show_.insert(k.listKind, GetSetting(SettingsNames::kAppOstrel, kTreeFormSection,
                                            QString::fromUtf16(k.showKey), QString::fromUtf16(k.showDefault)));
        // No default is passed, unlike for the visibility text above.
        order_.insert(k.listKind,
                      GetSetting(SettingsNames::kAppOstrel, kTreeFormSection, QString::fromUtf16(k.orderKey)));
    }
}

// Writes every kind, changed or not. Without an earlier load, the constructor's defaults would
// replace the user's stored choices.
void ListColumnChoice::save() const {
    using SettingsStore::SaveSetting;
    for (const ColumnChoiceKeys& k : kColumnChoiceKeys) {
        SaveSetting(SettingsNames::kAppOstrel, kTreeFormSection, QString::fromUtf16(k.showKey), show_.value(k.listKind));
        SaveSetting(SettingsNames::kAppOstrel, kTreeFormSection, QString::fromUtf16(k.orderKey), order_.value(k.listKind));
    }
}
