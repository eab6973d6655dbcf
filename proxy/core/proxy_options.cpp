/*
 * Moves the main program's options between the settings store and ProxyOptions. The readers each
 * fill one group of fields, putting defaults in place of missing keys and replacing some unusable
 * values. The three savers divide the fields differently from the readers and do not overlap, so a
 * full save of these fields needs all three. The program state bypasses ProxyOptions and is read
 * and written directly.
 */
#include "proxy/core/proxy_options.h"

#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "foundation/settings/settings_store.h"
#include "maillib/companions/mailbox_options.h"
#include "proxy/core/proxy_settings_names.h"

namespace ProxyOptionStore {

namespace S = ProxySettings;

namespace {

bool Has(const QString& key) {
    // A missing key reads as the default; an empty value as what it is.
    static const QString absent = QStringLiteral("\x01");
    return SettingsStore::GetSetting(S::kApp, S::kSection, key, absent) != absent;
}

QString Text(const QString& key, const QString& def) {
    return SettingsStore::GetSetting(S::kApp, S::kSection, key, def);
}

// The default serves only a missing key; a stored text, even an empty one, goes through
// LeadingInt.
int Int(const QString& key, int def) {
    if (!Has(key)) return def;
    return LeadingInt(Text(key, QString()));
}

// A text that is not a number as a whole, such as "512KB", fails toFloat and is handed to
// LeadingInt.
float Single(const QString& key, float def) {
    if (!Has(key)) return def;
    bool ok = false;
    const float v = Text(key, QString()).trimmed().toFloat(&ok);
    return ok ? v : float(LeadingInt(Text(key, QString())));
}

void Save(const QString& key, const QString& value) {
    SettingsStore::SaveSetting(S::kApp, S::kSection, key, value);
}
void Save(const QString& key, int value) { Save(key, QString::number(value)); }

// Lets callers append a file name directly: "/a/b" becomes "/a/b/", and a folder already ending in
// a slash is unchanged.
QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

// Text gives the default only for a missing key, so a stored empty id needs the second check to
// become "0001" as well.
QString NonEmptyId(const QString& key) {
    const QString v = Text(key, QStringLiteral("0001"));
    return v.isEmpty() ? QStringLiteral("0001") : v;
}

}  // namespace

int LeadingInt(const QString& text) { return QOR_Module::LeadingNumber(text); }

void ReadSound(ProxyOptions& o) {
    o.dtalk = Int(S::kDtalk, 0);
    o.wave = Int(S::kWave, 1);
}

void ReadFolders(ProxyOptions& o) {
    o.attachDir = WithSlash(Text(S::kAttachDir, ProgramFolder()));
    o.importDir = WithSlash(Text(S::kImportDir, ProgramFolder()));
}

void ReadMain(ProxyOptions& o) {
    o.postPetReply = Int(S::kPostPetReply, 1);
    o.mopsel = Int(S::kMopsel, 1);
    o.standardAccount = NonEmptyId(S::kStandardAccount);
    o.checkAccounts = NonEmptyId(S::kCheckAccounts);
    o.unreadRule = AgeRules::Parse(Text(S::kUnreadRule, QStringLiteral("10")));
    o.unreadMoveMinutes = Int(S::kUnreadMoveMinutes, 10);
    // The same span in days: 10 minutes give about 0.0069. Only the minutes are saved, so code
    // that changes them must update this field too.
    o.unreadMoveDays = o.unreadMoveMinutes / 1440.0;
    o.outerMailerDelete = Int(S::kOuterMailerDelete, 1);
    o.packRule = AgeRules::Parse(Text(S::kPackRule, QStringLiteral("130")));
    o.eraseRule = AgeRules::Parse(Text(S::kEraseRule, QStringLiteral("110")));
    o.intervalMode = Text(S::kIntervalMode, QStringLiteral("00"));
    o.intervalTime = Int(S::kIntervalTime, 10);
    // A stored 0 counts as unset, so the interval is never 0 after this read.
    if (o.intervalTime == 0) o.intervalTime = 10;
    o.kivoMailerMode = Int(S::kKivoMailerMode, 1);
    o.defaultMailerMode = Int(S::kDefaultMailerMode, 0);
    o.smtpSendMode = Int(S::kSmtpSendMode, 0);
    o.groupExpand = Int(S::kGroupExpand, 0);
    o.statusMode = Int(S::kStatusMode, 0);
    o.autoUser = Int(S::kAutoUser, 0);
    o.spamMode = Int(S::kSpamMode, 0);
    o.spamSize = Single(S::kSpamSize, 1024);
    o.splitMode = Int(S::kSplitMode, 0);
    o.splitSize = Single(S::kSplitSize, 1024);
    // A split size of 0 is replaced by the default, while a spam size of 0 is kept as stored.
    if (o.splitSize == 0) o.splitSize = 1024.0f;
}

void ReadPopUpMode(ProxyOptions& o) { o.popUpMode = Int(S::kPopUpMode, 0); }
void ReadVirusScan(ProxyOptions& o) { o.virusScan = Int(S::kVirusScan, 0); }

// Fills both ports and returns the values it had to refuse, so the caller can report them. A
// stored 70000 for SMTP sets port 25 and adds an entry with the key, the text "70000" and the
// fallback 25. A missing key or a 0 takes the fallback without an entry.
QList<PortRefusal> ReadPorts(ProxyOptions& o) {
    QList<PortRefusal> refused;
    const auto read = [&refused](const QString& key, int fallback) {
        const int port = Int(key, fallback);
        if (port == 0) return fallback;
        if (port < 1 || port > 65535) {
            refused.append({key, Text(key, QString()), fallback});
            return fallback;
        }
        return port;
    };
    o.smtpPort = read(S::kSmtpPort, 25);
    o.pop3Port = read(S::kPop3Port, 110);
    return refused;
}

// Returns the value without setting mailboxShown, which SaveFirst writes, so the caller has to
// store it there itself.
int ReadMailboxShown() { return Int(S::kMailboxShown, 1); }

void ReadMailboxOptions(ProxyOptions& o) { MailboxOptionStore::Read(o); }

void SaveFirst(const ProxyOptions& o) {
    Save(S::kDtalk, o.dtalk);
    Save(S::kWave, o.wave);
    Save(S::kAttachDir, o.attachDir);
    Save(S::kImportDir, o.importDir);
    Save(S::kPostPetReply, o.postPetReply);
    Save(S::kMopsel, o.mopsel);
    Save(S::kPopUpMode, o.popUpMode);
    Save(S::kCheckAccounts, o.checkAccounts);
    Save(S::kMailboxShown, o.mailboxShown);
    Save(S::kLogShown, o.logShown);
    Save(S::kStandardAccount, o.standardAccount);
    Save(S::kVirusScan, o.virusScan);
    Save(S::kIntervalMode, o.intervalMode);
    Save(S::kIntervalTime, o.intervalTime);
    Save(S::kKivoMailerMode, o.kivoMailerMode);
    Save(S::kDefaultMailerMode, o.defaultMailerMode);
}

void SaveSecond(const ProxyOptions& o) {
    Save(S::kSmtpSendMode, o.smtpSendMode);
    Save(S::kGroupExpand, o.groupExpand);
    Save(S::kStatusMode, o.statusMode);
    Save(S::kAutoUser, o.autoUser);
    Save(S::kSpamMode, o.spamMode);
    // QString::number keeps six significant digits: 1024.5 is stored unchanged, while 1234567
    // becomes "1.23457e+06", a form Single can still read.
    Save(S::kSpamSize, QString::number(o.spamSize));
    Save(S::kSplitMode, o.splitMode);
    Save(S::kSplitSize, QString::number(o.splitSize));
    Save(S::kTopMost, o.topMost);
}

void SaveThird(const ProxyOptions& o) {
    // The age rules are stored as text, which ReadMain turns back into rules with AgeRules::Parse.
    Save(S::kUnreadRule, AgeRules::Format(o.unreadRule));
    Save(S::kUnreadMoveMinutes, o.unreadMoveMinutes);
    Save(S::kOuterMailerDelete, o.outerMailerDelete);
    Save(S::kPackRule, AgeRules::Format(o.packRule));
    Save(S::kEraseRule, AgeRules::Format(o.eraseRule));
    // After ReadPorts refused a value the field holds the fallback, so saving writes that over the
    // refused text.
    Save(S::kSmtpPort, o.smtpPort);
    Save(S::kPop3Port, o.pop3Port);
}

int ReadProgramState() { return Int(S::kProgramState, 0); }
void WriteProgramState(int state) { Save(S::kProgramState, state); }

}  // namespace ProxyOptionStore
