#include "bench/scale/scale_station.h"

#include "bench/bench_box_tables.h"
#include "bench/bench_family_mails.h"
#include "bench/bench_regist_floor.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/box_check_record.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "platform/cp932.h"
#include "proxy/core/proxy_settings_names.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "store/import/mail_file_import.h"
#include "store/ports.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// Written when a station is whole, for a later run to take up.
const QString kBuiltMark = QStringLiteral("built");

// Files written at a time before each import: the source folder stays small.
constexpr int kImportRun = 10000;

// The one master account, the standard one ("0001"), every cell quoted.
QByteArray AccountLine() {
    QStringList quoted;
    for (const QString& c : QStringList{"taro", "smtp.example.jp", "pop.example.jp", "example.jp", "pw", "25", "110",
                                        "", "0000", "0001", "", "", "0", "0", "", "15", "", ""})
        quoted << '"' + c + '"';
    return Cp932::encode(quoted.join(',') + "\r\n");
}

}  // namespace

ScaleStation::ScaleStation(const QString& folder, int mails, const QString& dovecotFolder)
    : folder_(folder), mails_(mails) {
    if (!dovecotFolder.isEmpty()) dovecot_ = std::make_unique<BenchDovecot::Maildir>(dovecotFolder);
}

void ScaleStation::enter() const {
    qputenv("KIVO_PROGRAM_FOLDER", programFolder().toUtf8());
    qputenv("KIVO_SETTINGS_DIR", settingsFolder().toUtf8());
    MailFolderSet(programFolder());
}

QProcessEnvironment ScaleStation::environment(const QString& runtimeFolder) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KIVO_PROGRAM_FOLDER"), programFolder());
    environment.insert(QStringLiteral("KIVO_SETTINGS_DIR"), settingsFolder());
    // The channel and the single-instance lock of its own: no station
    // running on this machine is met.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

bool ScaleStation::build() {
    // The station uses only a data folder private to its user.
    if (!QDir().mkpath(programFolder()) ||
        !QFile::setPermissions(programFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    enter();
    QDir().mkpath(WorkFolder());
    BenchRegist::PlainWrite(programFolder() + QStringLiteral("acount.ini"), AccountLine());
    SettingsStore::SaveSetting(ProxySettings::kApp, ProxySettings::kSection, ProxySettings::kProgramState,
                               QStringLiteral("0"));

    StorePorts ports;
    ports.mailListSave = [](int refresh) { Housekeeping::MailListSave(refresh); };
    InstallStorePorts(ports);
    for (int box = 0; box <= MailBoxes::kLastMail; ++box) QDir().mkpath(MailBoxPath(box));
    bool saved = false;
    {
        BenchBoxTables boxes(BenchBoxTables::kEmpty);
        // Saved as a clean end saves, with the record of the boxes found whole.
        saved = importBox(MailBoxes::kReceive, 0) && importBox(MailBoxes::kReceived, mails_) &&
                LVModule::SaveDirtyTables(0) && BoxCheckRecord::Write();
    }
    InstallStorePorts({});
    if (!saved) {
        std::printf("the station of %d mails could not be imported\n", mails_);
        return false;
    }
    if (dovecot_ && !dovecot_->ready()) {
        std::printf("Dovecot cannot index the maildir of %d mails\n", mails_);
        return false;
    }
    BenchRegist::PlainWrite(folder_ + kBuiltMark, {});
    return true;
}

bool ScaleStation::reuse() {
    if (!QFile::exists(folder_ + kBuiltMark)) return false;
    enter();
    holdingWord_ = 0;
    for (int n = 1; n <= mails_; ++n)
        if (BenchFamilyMails::Holds(n)) ++holdingWord_;
    if (dovecot_) dovecot_->folderOf(kReceivedBox);
    return !dovecot_ || dovecot_->ready();
}

// Mails first + 1 .. first + mails_ into the box, a run of files at a time,
// and into Dovecot's box beside it.
bool ScaleStation::importBox(int box, int first) {
    const QString source = folder_ + QStringLiteral("source/");
    const QString dovecotBox = box == MailBoxes::kReceive ? QStringLiteral("INBOX") : kReceivedBox;
    QRandomGenerator random(quint32(56 + box));
    for (int from = 1; from <= mails_; from += kImportRun) {
        QDir().mkpath(source);
        QStringList files;
        for (int n = first + from; n < first + from + kImportRun && n <= first + mails_; ++n) {
            const QByteArray mail = BenchFamilyMails::Mail(n, random);
            files << source + QStringLiteral("%1.eml").arg(n, 7, 10, QLatin1Char('0'));
            BenchRegist::PlainWrite(files.last(), mail);
            if (dovecot_) dovecot_->add(dovecotBox, n, mail);
            if (box == MailBoxes::kReceive && BenchFamilyMails::Holds(n)) ++holdingWord_;
        }
        const int imported = MailImport::MailFilesImport(box, files, -1, -1, 0);
        QDir(source).removeRecursively();
        if (imported != files.size()) return false;
    }
    return true;
}
