// The file, folder, path, text, date and mail-byte helpers every program of
// the station builds in (namespace BaseModule), in one include.
#pragma once

#include "foundation/base_dates.h"
#include "foundation/base_events.h"
#include "foundation/base_file_data.h"
#include "foundation/base_files.h"
#include "foundation/base_mail_bytes.h"
#include "foundation/base_paths.h"
#include "foundation/base_texts.h"
#include "foundation/mime_word_decode.h"
