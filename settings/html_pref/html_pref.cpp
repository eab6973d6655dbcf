/*
 * Converts the HTML definition between its text and the dialog's slots, and lists the characters
 * the picker offers. The text holds three runs of code characters, each closed by a separator,
 * then four switch digits and a number. HtmlPrefLoad() cuts it up and HtmlPrefBuild() joins it
 * again from the codes, which is why a slot keeps its code beside the mark it shows.
 */
#include "settings/html_pref/html_pref.h"

#include "foundation/channel/qor_module.h"
#include "maillib/html/html_info.h"
#include "maillib/html/html_texts.h"

namespace HtmlPrefModule {

namespace {

// The special entries as the picker shows them.
const std::array<QString, 9> kPickerSpecialCaptions = {
    QStringLiteral("全角スペース"),    QStringLiteral("半角スペース"),    QStringLiteral("タブコード"),
    QStringLiteral("全角１,２,・・・"), QStringLiteral("半角１,２,・・・"), QStringLiteral("Ⅰ,Ⅱ,Ⅲ,・・・"),
    QStringLiteral("①,②,③,・・・"),   QStringLiteral("一,二,三,・・・"),  QStringLiteral("ⅰ,ⅱ,ⅲ,・・・")};

}  // namespace

HtmlPrefSlot HtmlPrefSlotOf(QChar code) {
    HtmlPrefSlot slot;
    slot.code = QString(code);
    slot.checked = true;
    QString mark;
    QString description;
    HtmlChngeModule::ChkMojiGet(code, mark, description);
    if (mark.isEmpty()) {
        slot.mark = slot.code;
        slot.description = kEmptyTip;
    } else {
        slot.mark = mark;
        slot.description = description;
    }
    return slot;
}

HtmlPrefState HtmlPrefLoad(const QString& definition) {
    const QString text = definition.isEmpty() ? HtmlChngeModule::DefaultHTMLInfo() : definition;
    const QChar plus = QLatin1Char(HtmlChngeModule::Texts::kSectionSeparator);
    std::array<qsizetype, 3> ends{};
    qsizetype from = 0;
    // Finds the three separators: AB+C+D+10103 gives 2, 4 and 6. Once one is missing, from stays
    // at -1 and so do the later ends, and those groups load empty.
    for (qsizetype& end : ends) {
        end = from < 0 ? -1 : text.indexOf(plus, from);
        from = end < 0 ? -1 : end + 1;
    }
    HtmlPrefState state;
    qsizetype partStart = 0;
    for (size_t g = 0; g < 3; ++g) {
        const QString part = ends[g] < 0 ? QString() : text.mid(partStart, ends[g] - partStart);
        if (ends[g] >= 0) partStart = ends[g] + 1;
        // A group has a fixed number of slots: missing codes leave empty, unchecked ones, and
        // codes beyond the number are not taken.
        for (int i = 0; i < kSlotCounts[g]; ++i)
            state.groups[g].push_back(i < part.size() ? HtmlPrefSlotOf(part[i]) : HtmlPrefSlot{});
    }
    const QString tail = ends[2] < 0 ? QString() : text.mid(ends[2] + 1);
    // digitValue() is -1 for a character that is no digit, so that counts as off, like a missing
    // one. The tail 10103 switches on the first and third and leaves 3 for the count.
    for (int i = 0; i < 4; ++i) state.switches[size_t(i)] = i < tail.size() && tail[i].digitValue() > 0;
    state.count = QString::number(QOR_Module::LeadingNumber(tail.mid(4)));
    return state;
}

QString HtmlPrefBuild(const HtmlPrefState& state) {
    QString text;
    for (const auto& group : state.groups) {
        // An unchecked slot leaves no gap, so after loading again the codes behind it sit one slot
        // earlier. The separator follows an empty group too, since the loader tells the groups
        // apart by counting separators.
        for (const HtmlPrefSlot& slot : group)
            if (slot.checked) text += slot.code;
        text += QLatin1Char(HtmlChngeModule::Texts::kSectionSeparator);
    }
    for (bool on : state.switches) text += on ? QLatin1Char('1') : QLatin1Char('0');
    return text + state.count;
}

// An index outside the range gives an entry whose texts are all empty.
HtmlPickerEntry HtmlPickerEntryAt(int index) {
    HtmlPickerEntry entry;
    if (index >= 0 && index < kPickerAlphabet) {
        entry.mark = QString(QChar(HtmlChngeModule::Texts::kMarkAlphabet[index]));
        entry.caption = entry.mark;
        // Indexes 0 to 25 give A to Z and 26 to 49 give a to x; 30, for example, gives e.
        entry.code = QString(QChar(index < 26 ? u'A' + index : u'a' + (index - 26)));
        entry.description = entry.mark;
    } else if (index >= kPickerAlphabet && index < kPickerEntries) {
        const int k = index - kPickerAlphabet;
        entry.mark = QString::fromUtf16(HtmlChngeModule::Texts::kSpecialMarks[k]);
        entry.caption = kPickerSpecialCaptions[size_t(k)];
        // The special entries take the digits 1 to 9: index 52 has k = 2 and so the code 3.
        entry.code = QString(QChar(u'1' + k));
        entry.description = entry.caption;
    }
    return entry;
}

int HtmlPickerIndexOf(const QString& mark) {
    if (mark.isEmpty()) return -1;
    for (int i = 0; i < kPickerEntries; ++i)
        if (HtmlPickerEntryAt(i).mark == mark) return i;
    return -1;
}

}  // namespace HtmlPrefModule
