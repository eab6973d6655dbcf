// The names of what a folder holds besides folders (files, links to files,
// and anything else but a folder or a link to one), read in one pass: the
// kind comes with each entry, so only links and entries of unknown kind cost
// a stat. A box of 100,000 mails is listed without a stat per mail.
#pragma once

#include <QStringList>

// Sorted by name (exact case); empty when the folder cannot be read.
QStringList NonFolderNames(const QString& folder);
