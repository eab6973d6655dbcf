// Packing one mail file into its archive so that the plain file goes only
// once the archive is known to hold it.
#pragma once

#include <QString>
#include <QStringList>

namespace PackedMail {

// Packs file into base + ".lzh" (the member named id), lists the archive
// back, and only then removes the plain file. A failed pack leaves no new
// archive behind and the plain file where it was.
bool PackChecked(const QString& file, const QString& id, const QString& base);

// The packing of many mails in one run: each archive is made as a new file
// (never over one that is there) and read back; the plain files go at the
// end of the run, after the index files are saved and one sync of the file
// system, so that the run waits for the disk once instead of twice a mail
// and a crash on the way leaves a mail as its archive with its row, its
// plain file with its row, or both: never an archive that no row names.
class PackRun {
public:
    PackRun() = default;
    ~PackRun() { finish(); }
    PackRun(const PackRun&) = delete;
    PackRun& operator=(const PackRun&) = delete;

    // False (nothing new left behind) when the archive could not be made or
    // does not read back holding exactly id.
    bool pack(const QString& file, const QString& id, const QString& base);
    // Syncs, then deletes the packed plain files. Called once the index
    // naming the archives is saved.
    void finish();
    // The index could not be saved: the plain files stay beside their
    // archives (the rebuild tells the twins apart).
    void keep() { packed_.clear(); }
    // Finishes when 圧縮's index is saved, else keeps the plain files.
    void finishIfSaved();

private:
    QStringList packed_;
    QString folder_;
};

}  // namespace PackedMail
