// The viewer benchmarks' side of the real viewer: the main program's slot of
// the channel, the viewer started and handed a mail as the main program
// hands it, and what /proc tells of the viewer and the processes it started.
#pragma once

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "tests/support/station_process.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace viewerbench {

// The main program's side of the channel: slot 0, every line the viewer sends.
class MainSlot {
public:
    MainSlot() {
        held_ = QOR_Module::ChannelCreate() && QOR_Module::ChannelUseSet(SlotMain, &window_);
        QObject::connect(&window_, &KivoMapWindow::keyDown, [this](int keyCode) {
            int from = -1;
            const QString line = QOR_Module::ChannelDataGet(keyCode, from, 1);
            if (from == SlotMailH) lines.append(line);
        });
    }
    ~MainSlot() { QOR_Module::ChannelClose(SlotMain); }
    MainSlot(const MainSlot&) = delete;
    MainSlot& operator=(const MainSlot&) = delete;
    bool held() const { return held_; }
    int count(const QString& line) const { return int(lines.count(line)); }
    QStringList lines;

private:
    KivoMapWindow window_;
    bool held_ = false;
};

inline QString MailLine(const QString& path) {
    return QStringLiteral("Mail\t%1\t0\tme@example.jp\t0\t\t\t\t\t0").arg(path);
}

// The viewer started and handed the mail; true once its "Ack" came.
inline bool Hand(MainSlot& main, kivotest::StationProcess& viewer, const QString& path) {
    main.lines.clear();
    viewer.keepStandardError();
    if (!viewer.start(QStringLiteral("QOR_MailH"))) return false;
    if (!EventWait::until([&] { return main.count(QStringLiteral("Active\t0001")) == 1; }, 30000)) return false;
    if (!QOR_Module::ChannelDataSet(SlotMain, MailLine(path), SlotMailH)) return false;
    return EventWait::until([&] { return main.count(ChannelWord::Ack) == 1; }, 30000);
}

// A field of /proc/<pid>/<file> ("status", "smaps_rollup"), in KiB; 0 when
// the process is gone.
inline qint64 ProcKiB(qint64 pid, const char* file, const QByteArray& field) {
    QFile status(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':')) return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// The processor ticks the process has taken.
inline qint64 Ticks(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// The process and every process below it.
inline QList<qint64> Tree(qint64 pid) {
    QList<qint64> all{pid};
    for (qsizetype i = 0; i < all.size(); ++i) {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(all[i]));
        if (!children.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& child : children.readAll().split(' '))
            if (!child.trimmed().isEmpty()) all << child.trimmed().toLongLong();
    }
    return all;
}

}  // namespace viewerbench
