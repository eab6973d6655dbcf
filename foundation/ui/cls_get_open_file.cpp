/*
 * Runs one modal Qt file dialog for both opening and saving: the public fields and flags set it
 * up, and the chosen names are written back into the same fields. The two public entries differ
 * only in the mode they pass. A cancel leaves the name fields untouched.
 */
#include "foundation/ui/cls_get_open_file.h"

#include "foundation/text/file_filter.h"

#include <QFileDialog>
#include <QFileInfo>

int clsGetOpenFile::ShowOpen() { return DialogShow(1); }

int clsGetOpenFile::ShowSave() { return DialogShow(2); }

QString clsGetOpenFile::FilterToNull(const QString& filter) { return FileFilter::ToNull(filter); }

int clsGetOpenFile::DialogShow(int mode) {
    if (mode != 1 && mode != 2) return 0;
    ExtendedError = 0;
    QFileDialog dialog(hwnd, DialogTitle, InitDir);
    // Qt's own dialog: the same on every desktop, and tests can drive it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Several files can be chosen only when opening; a save ignores the flag.
    const bool multi = mode == 1 && (flags & OFN_ALLOWMULTISELECT);
    if (mode == 2) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt's option is the negative of the flag: it is on when no overwrite prompt was asked
        // for.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !(flags & OFN_OVERWRITEPROMPT));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(multi ? QFileDialog::ExistingFiles
                                 : (flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                               : QFileDialog::AnyFile);
    }
    const QStringList filters = FileFilter::NameFilters(FilterToNull(Filter));
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1, so 2 selects filters[1]; 0 or a number past the end leaves
        // the dialog's own selection.
        if (FilterIndex >= 1 && FilterIndex <= filters.size()) dialog.selectNameFilter(filters[FilterIndex - 1]);
    }
    if (!DefaultExt.isEmpty()) dialog.setDefaultSuffix(DefaultExt);
    // A wildcard name is a filter on Windows; here the filter list does that.
    if (!FileName.isEmpty() && !FileFilter::NameRefused(FileName)) dialog.selectFile(FileName);

    bool chosen = dialog.exec() == QDialog::Accepted;
    if (chosen) {
        const QStringList paths = dialog.selectedFiles();
        chosen = !paths.isEmpty();
        if (chosen) {
            FileName = multi ? FileFilter::ChosenFileName(paths) : paths.first();
            // With several files the title is the name of the first one.
            FileTitle = QFileInfo(paths.first()).fileName();
            // The folder of a multiple selection: the result up to its first NUL.
            DirectoryName = multi ? FileName.section(QChar(u'\0'), 0, 0) : QString();
            // The fields are already overwritten when a name is refused, so a caller has to go by
            // the return value, not by FileName.
            chosen = !FileFilter::NameRefused(FileName);
        }
    }
    return !chosen && CancelError ? kCommonDialogCancelError : 0;
}
