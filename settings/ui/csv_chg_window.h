// The CSV address-book import window "アドレス変換（ＣＳＶ）"; the rules are
// CsvChgForm's. The base-folder button asks the folder chooser the opener
// hands in.
#pragma once

#include "settings/csv_import/csv_chg_form.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <memory>
#include <utility>

class CsvChgWindow : public QDialog {
public:
    // The chosen folder's key and the path to show; an empty key after a cancel.
    using BaseChooser = std::function<std::pair<QString, QString>(const QString& currentKey)>;

    CsvChgWindow(std::unique_ptr<CsvChgForm> form, BaseChooser chooseBase, QWidget* parent = nullptr);
    // Keeps the place.
    ~CsvChgWindow() override;

    // Start_Com: the base folder ユーザー設定, shown.
    void start(const QString& userSettingsKey);
    // The preview of a file, as the file button loads it.
    void loadFile(const QString& path);

    QLineEdit* FNText;
    QPushButton* FN_Find;
    QCheckBox* HeaderCheck;
    QListWidget* OrgHeadList;
    QTableWidget* OrgListView;
    QPushButton* RegistCom[10] = {};
    QLabel* NewName[5] = {};
    QPushButton* HolderCom;
    QLabel* HolderINFO;
    QPushButton* Exe_Com;
    QPushButton* End_com;

private:
    void showPreview();
    void sync();

    std::unique_ptr<CsvChgForm> form_;
    BaseChooser chooseBase_;
};
