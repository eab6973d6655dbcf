/*
 * Turns the Shift-JIS settings bytes into one flat list of entries and back. Beside the list stand
 * the first and last index of each section's entries, -1 while it has none; reading sets them and
 * every insertion must keep them in step. Lookups go through one search that inserts what it does
 * not find, so even fetching a value can lengthen the list and shift later indexes.
 */
#include "speech/settings/speech_ini.h"

#include "platform/cp932.h"
#include "speech/speech_texts.h"

#include <cmath>
#include <limits>

namespace {

const QString& sectionLine(int section) {
    return section == SpeechIni::kSettings ? SpeechTexts::kSectionSettings : SpeechTexts::kSectionExclude;
}

SpeechIni::EntryKind kindOf(int section) {
    return section == SpeechIni::kSettings ? SpeechIni::EntryKind::Key : SpeechIni::EntryKind::Pattern;
}

// The number at the start of a value: blanks, a sign, digits and a fraction,
// taken to the nearest whole number; 0 when there is none.
qint32 leadingValue(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    const qsizetype begin = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
    }
    // The conversion fails on an empty piece or a lone sign, which gives 0. " 7.6x" is cut to
    // "7.6" and becomes 8.
    bool ok = false;
    const double number = text.mid(begin, i - begin).toDouble(&ok);
    if (!ok || !std::isfinite(number)) return 0;
    const double rounded = std::round(number);
    // Limited before the cast, because converting a double outside the qint32 range is undefined.
    if (rounded > std::numeric_limits<qint32>::max()) return std::numeric_limits<qint32>::max();
    if (rounded < std::numeric_limits<qint32>::min()) return std::numeric_limits<qint32>::min();
    return qint32(rounded);
}

}  // namespace

QByteArray SpeechIni::DefaultFile() {
    QString text = SpeechTexts::kSectionSettings + QStringLiteral("\r\n");
    for (const SpeechTexts::KeyRange& key : SpeechTexts::kKeys)
        text += *key.key + SpeechTexts::kKeyValueMark + QString::number(key.byDefault) + QStringLiteral("\r\n");
    text += SpeechTexts::kSectionExclude + QStringLiteral("\r\n");
    // The order matters to GetExceptWord: "http*" run first would take the whole ASCII run, and
    // "http*html" would find no head left.
    for (const QString& pattern : SpeechTexts::kDefaultPatterns)
        text += SpeechTexts::kPatternMark + pattern + QStringLiteral("\r\n");
    return Cp932::encode(text);
}

void SpeechIni::read(const QByteArray& bytes) {
    initlist_.clear();
    for (int s : {kSettings, kExclude}) IniSectionStart[s] = IniSectionEnd[s] = -1;
    int section = -1;
    const QStringList lines = Cp932::decode(bytes).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        // Trimming also takes off the CR that splitting at LF leaves behind.
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        Entry entry;
        if (line.front() == SpeechTexts::kCommentMark) {
            entry.text = line;
        } else if (line == SpeechTexts::kSectionSettings || line == SpeechTexts::kSectionExclude) {
            section = line == SpeechTexts::kSectionSettings ? kSettings : kExclude;
            entry.text = line;
        } else if (section == kSettings) {
            // The first mark divides the line, so a later "=" belongs to the value. A line without
            // one is not kept and is missing from the next written file.
            const qsizetype mark = line.indexOf(SpeechTexts::kKeyValueMark);
            if (mark < 0) continue;
            entry.kind = EntryKind::Key;
            entry.text = line.left(mark);
            entry.value = leadingValue(line.mid(mark + 1));
        } else if (section == kExclude) {
            if (line.front() != SpeechTexts::kPatternMark) continue;
            entry.kind = EntryKind::Pattern;
            entry.text = line.mid(1);
        } else {
            continue;
        }
        initlist_.append(entry);
        // Comments and section lines do not move the range, yet may lie inside it; searchinitpos
        // therefore compares the kind too.
        if (entry.kind != EntryKind::Other) {
            const int index = int(initlist_.size()) - 1;
            if (IniSectionStart[section] == -1) IniSectionStart[section] = index;
            IniSectionEnd[section] = index;
        }
    }
}

QByteArray SpeechIni::written() const {
    QString text;
    for (const Entry& entry : initlist_) {
        switch (entry.kind) {
        case EntryKind::Key: text += entry.text + SpeechTexts::kKeyValueMark + QString::number(entry.value); break;
        case EntryKind::Pattern: text += SpeechTexts::kPatternMark + entry.text; break;
        case EntryKind::Other: text += entry.text; break;
        }
        text += QStringLiteral("\r\n");
    }
    return Cp932::encode(text);
}

int SpeechIni::searchinitpos(int section, const QString& key) {
    const EntryKind kind = kindOf(section);
    if (IniSectionStart[section] >= 0) {
        for (int i = IniSectionStart[section]; i <= IniSectionEnd[section] && i < initlist_.size(); ++i)
            if (initlist_[i].kind == kind && initlist_[i].text == key) return i;
    }
    // With settings at 1..2, the exclude line at 3 and one pattern at 4, a missing key goes in at
    // 3: settings become 1..3 and the pattern's range 5..5.
    int at = IniSectionEnd[section] + 1;
    if (IniSectionEnd[section] < 0) {
        // A section without entries: the new one follows its section line.
        at = -1;
        // No break here: of several equal section lines the last one counts.
        for (int i = 0; i < initlist_.size(); ++i)
            if (initlist_[i].kind == EntryKind::Other && initlist_[i].text == sectionLine(section)) at = i + 1;
        if (at < 0) {
            initlist_.append(Entry{EntryKind::Other, sectionLine(section), 0});
            at = int(initlist_.size());
        }
    }
    initlist_.insert(at, Entry{kind, key, 0});
    // Entries from the insertion point on have moved down by one. An empty section stays at -1,
    // since the insertion point is at least 1 here.
    for (int other : {kSettings, kExclude}) {
        if (other == section) continue;
        if (IniSectionStart[other] >= at) ++IniSectionStart[other];
        if (IniSectionEnd[other] >= at) ++IniSectionEnd[other];
    }
    if (IniSectionStart[section] < 0) IniSectionStart[section] = at;
    IniSectionEnd[section] = at;
    return at;
}

// Not const, because a missing key is inserted with 0 and then appears in the written file.
qint32 SpeechIni::value(const QString& key) {
    return initlist_[searchinitpos(kSettings, key)].value;
}

void SpeechIni::setValue(const QString& key, qint32 value) {
    initlist_[searchinitpos(kSettings, key)].value = value;
}

QStringList SpeechIni::patterns() const {
    QStringList out;
    // Goes by kind over the whole list, so the section ranges are not needed.
    for (const Entry& entry : initlist_)
        if (entry.kind == EntryKind::Pattern) out.append(entry.text);
    return out;
}
