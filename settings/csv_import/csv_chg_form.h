// The CSV address-book import's rules without its window: the preview of the
// chosen file, the columns mapped onto the five targets, and 変換, which
// turns every preview row with an address into an address-book row (table
// 10), filed in nested user folders named by the affiliation columns. The
// window shows the fields and closes when closed is true.
#pragma once

#include "settings/csv_import/csv_address_file.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

struct CsvChgLinks {
    std::function<void(const QString&)> notice;  // warning box, modal
    std::function<void()> beep;
    // The key of the folder the names lead to below baseKey, each a child
    // of the one before; missing folders are made. The names stop at the
    // first empty one; "" when the first is empty.
    std::function<QString(const QString& baseKey, const QStringList& names)> userFolder;
    std::function<void()> saveTrees;  // writes the changed tree tables
    std::function<void(int)> eventSound;
};

class CsvChgForm {
public:
    enum Target { kNickName = 0, kAddress = 1, kAffiliation = 2, kPhone = 3, kPostal = 4 };
    struct Mapping {
        QString caption;
        QString tag = QStringLiteral("-1");  // 1-based column number(s)
    };

    explicit CsvChgForm(CsvChgLinks links = {});

    // Opens with the base folder ユーザー設定 (its key).
    void Start(const QString& userSettingsKey);
    // The chosen file: its preview, when it exists.
    bool LoadFile(const QString& path);
    // The mapping buttons: even button assigns the selected column name to
    // target button / 2, odd button clears it (the last affiliation only).
    void Regist(int button);
    // 変換. Nothing is converted without the nickname and address columns.
    void Execute();
    void Cancel() { closed = true; }

    // The controls.
    QString fileText;
    CsvPreview preview;
    int headSelected = -1;  // in preview.columns
    std::array<Mapping, 5> targets;
    bool headerChecked = true;
    QString holderKey;      // the base folder
    QString holderCaption = QStringLiteral(" ←      クリックしてください！");
    bool closed = false;
    int converted = 0;

private:
    QString cell(const QStringList& row, int target) const;

    CsvChgLinks links_;
    QString userSettingsKey_;
};
