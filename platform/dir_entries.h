// Listing of a folder through an open descriptor, without following links:
// each entry carries what lstat says about the entry itself.
#pragma once

#include <QByteArray>

#include <sys/types.h>
#include <vector>

namespace DirEntries {

struct Entry {
    QByteArray name;
    mode_t mode = 0;
};

// Every entry of the folder except "." and ".."; empty on any failure. The
// descriptor stays open and usable.
std::vector<Entry> list(int dirFd);

// Opens a folder for walking: a link in its place is not followed (-1).
int openFolder(int dirFd, const char* name);

}  // namespace DirEntries
