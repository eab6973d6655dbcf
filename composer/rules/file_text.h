// The text of a small file the compose window reads whole, as its signature
// files.
#pragma once

#include "foundation/files/base_file_data.h"

#include <QString>

namespace ComposeAids {

// The whole file as text (CP932); "" when it is missing or empty.
inline QString FileTextGet(const QString& path) {
    QString text;
    BaseModule::MyFileRead(path, text);
    return text;
}

}  // namespace ComposeAids
