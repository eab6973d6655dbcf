// The attachment list of a compose window (part table rows): files the
// family adds (the dialog, a drop from the file manager), removing and
// opening rows. Rows of the mail being answered come from the mail reader;
// both kinds go to the writer. The view's selection is kept on the rows as
// it changes.
#pragma once

#include "foundation/tables/table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace ComposeWindow {

class AttachmentRows {
public:
    // The attachment dialog opened in a folder: the chosen files, none when
    // cancelled.
    using Dialog = std::function<QStringList(const QString& folder)>;
    explicit AttachmentRows(Dialog dialog);

    Table& rows() { return rows_; }
    const Table& rows() const { return rows_; }
    int count() const { return rows_.rowCount(); }

    // One file as a row: the number of rows after it.
    int appendFile(const QString& path);
    // The dialog opened in folder (several files at once): the chosen files,
    // and folder becomes the folder of the choice; none when cancelled.
    QStringList choose(QString& folder) const;
    // The files of a drop from the file manager: local files only.
    static QStringList DroppedFiles(const QList<QUrl>& urls);

    // The rows the view has selected (1-based), as the selection changes.
    void select(const QList<int>& selected);
    // Removes the selected rows: true when the list is to disappear.
    bool removeSelected(bool forceShown);
    // Opens one row (0: the selected one) with the desktop's program.
    void open(int row);
    // Every selected row in turn; the number opened.
    int openSelected();
    // The list's menu: 削除 and 開く only with rows.
    bool menuItemsEnabled() const { return count() > 0; }

private:
    Dialog dialog_;
    Table rows_;
};

}  // namespace ComposeWindow
