// The file, folder, path, text, date and mail-byte helpers every program of
// the station builds in (namespace BaseModule), in one include. The window
// helpers of BaseModule (event pumping, key state, clipboard) are in
// foundation/ui/base_events.h.
#pragma once

#include "foundation/text/base_dates.h"
#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/text/base_mail_bytes.h"
#include "foundation/files/base_paths.h"
#include "foundation/text/base_texts.h"
#include "foundation/text/mime_word_decode.h"
