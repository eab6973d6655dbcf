// The mail-client dialog's rules without its window ("メーラー設定"):
// register, change or delete one row of the mail-client table ("mailer.ini").
// The caller sets the properties and calls Start; the window shows the
// controls, hands over the clicks and closes when closed() is true.
#pragma once

#include "maillib/mailers/mailer_record.h"

#include <QString>
#include <QStringList>

#include <functional>

class Table;

namespace MailerTexts {
inline const QString kCaption = QStringLiteral("メーラー設定");
inline const QString kNoNickName = QStringLiteral("ニックネームが登録されていません！");
inline const QString kNoProgram = QStringLiteral("登録ＤＩＲに実行ファイルがありません！");
inline const QString kPetNickPrefix = QStringLiteral("PostPet（");
inline const QString kPetNickSuffix = QStringLiteral("）");
// The pet kinds, in the drop-down's order.
inline const QStringList kPetKinds = {QStringLiteral("POST"), QStringLiteral("KAME"), QStringLiteral("RABI"),
                                      QStringLiteral("BEAR"), QStringLiteral("CAT"),  QStringLiteral("DOGY"),
                                      QStringLiteral("HAM"),  QStringLiteral("PENG"), QStringLiteral("MECA")};
}  // namespace MailerTexts

struct MailerFormLinks {
    std::function<void(const QString&)> notice;  // information box, modal, no time-out
    std::function<void(int)> eventSound;
};

class MailerForm {
public:
    enum Mode { kNew = 0, kChange = 1, kDelete = 2 };

    explicit MailerForm(MailerFormLinks links = {}) : links_(std::move(links)) {}

    // Properties, set before Start.
    QString MailerNicName, MailerDir, MailerExe, MailerPetKind;
    int MailType = 0;
    int MailerPetChanger = 0;
    int EditMode = kNew;

    void Start();

    // The controls.
    QString caption = MailerTexts::kCaption;
    QString exeCaption;
    QStringList aliasItems;
    QString AliasText, DIRText, EXEText;
    bool aliasEnabled = true, dirEnabled = true;
    int petIndex = -1;  // into MailerTexts::kPetKinds
    bool petEnabled = false;
    bool PetModeCheck = false;
    bool petModeEnabled = false;

    void ExeClick();
    void CancelClick() { close(0); }

    bool closed() const { return closed_; }
    // The 1-based row written (for a delete the row removed); 0 when none.
    int result() const { return result_; }

private:
    void Register();
    void Delete();
    void close(int result);

    MailerFormLinks links_;
    bool closed_ = false;
    int result_ = 0;
};

namespace MailerTable {
// The first row with exactly this executable name and nickname; 0 when none.
int FindMailer(const Table& mailers, const QString& exeName, const QString& nickName);
// Rewrites "mailer.ini" from the whole table and clears its changed flag;
// a failure is told (SaveTableFile) and leaves the table to be saved.
bool Save(const Table& mailers);
}  // namespace MailerTable

struct MailerOpenLinks {
    MailerFormLinks form;
    // Shows the started form modally; its result.
    std::function<int(MailerForm&)> show;
    // The mail-client node counts, after a result above 0.
    std::function<void()> countsRefresh;
};

// The mail-client dialog for a found or listed client. A new-mode open for
// a start folder already registered opens in change mode (mode is changed).
int MailerFormOpen(int& mode, const MailerRecord& info, const MailerOpenLinks& links);
