// The reader's settings file held in memory, one entry a line that is read
// back: comments and section lines as they stand, keys of the settings
// section with their numbers, exclusion patterns without their colon. It is
// written back entry by entry, so the user's comments and order survive.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class SpeechIni {
public:
    enum class EntryKind { Other, Key, Pattern };
    struct Entry {
        EntryKind kind = EntryKind::Other;
        QString text;
        qint32 value = 0;
    };
    // The two sections.
    static constexpr int kSettings = 0;
    static constexpr int kExclude = 1;

    // The file a first start writes: the keys with their defaults and the
    // three standard patterns.
    static QByteArray DefaultFile();

    // Replaces the entries by those of the file's bytes (Shift-JIS).
    void read(const QByteArray& bytes);
    // The file's bytes from the entries, CR LF after every line.
    QByteArray written() const;

    // The index of the section's first entry of that text; a missing key is
    // added with value 0 after the section's last entry (after the section
    // line when the section has no entry, and with a section line of its own
    // at the end when the file has none).
    int searchinitpos(int section, const QString& key);

    // A key of the settings section, added with 0 when missing.
    qint32 value(const QString& key);
    void setValue(const QString& key, qint32 value);

    // The exclusion patterns in file order.
    QStringList patterns() const;

    const QList<Entry>& entries() const { return initlist_; }

    int IniSectionStart[2] = {-1, -1};
    int IniSectionEnd[2] = {-1, -1};

private:
    QList<Entry> initlist_;
};
