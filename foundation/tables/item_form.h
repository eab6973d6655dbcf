// The main program's shared data: every shared table, the spam pattern and
// mailing-list lists and the image lists, held by one object that is never
// shown. Its load runs once at start-up, before anything else uses the
// tables: it publishes the paths, makes the missing folders, writes the
// missing default files and loads every table (a mail box's when it is first
// used); its unload saves what changed.
#pragma once

#include "foundation/tables/image_list.h"
#include "foundation/tables/list_box.h"
#include "foundation/tables/table.h"

#include <QString>

class ItemForm {
public:
    ItemForm();
    ~ItemForm();
    ItemForm(const ItemForm&) = delete;
    ItemForm& operator=(const ItemForm&) = delete;

    // The load and unload handlers. Load is false when a folder of the layout
    // could not be made (the rest is loaded all the same).
    bool Form_Load();
    void Form_Unload();

    static QString caption() { return QStringLiteral("メーラーで必要な共通データフォーム"); }

    Table AcountList;
    Table UserList;
    Table MailerList;
    Table AddressList;
    Table MailList[8];
    Table WavList;
    ListBox MeiwakuList[2];
    ListBox MailingList;
    ImageList MailImage[2];  // 0 large (32), 1 small (16)
    ImageList TreeImage;

private:
    bool DataPathSet();
    void AcountListLoad();
    void AddressListLoad();
    void UserListLoad();
    void UserIDClear(int row, const QString& id);
    void MailerListLoad();
    void MeiwakuListLoad();
    void MailListLoad();
    void WavListLoad();
    void DengonRead();

    bool loaded_ = false;
};

// What the loaded data form publishes; null (or "") before it has loaded.
ListBox* SpamList(int i);
ListBox* MailingListBox();
Table* SharedWavList();
extern QString DengonAddress;

namespace AllDEF {
// The entry of MailingList that begins with text (letter case ignored), or -1.
int MailingListFind(const QString& text);
}

// Hooks to the mail library, which lies above the foundation: the loader of
// the known-mail-client file and the lookup of a program's registered path.
// Until one is installed, the file is not read and no program is known.
using MailerInfLoader = void (*)(const QString& path);
using AppPathLookup = QString (*)(const QString& exeName);
// Writes the HTML page template at path when it is missing.
using TemplateWriter = bool (*)(const QString& path);
void InstallMailerInfLoader(MailerInfLoader loader);
void InstallAppPathLookup(AppPathLookup lookup);
void InstallTemplateWriter(TemplateWriter writer);
