// The station's tables the compose windows read: loaded once at the
// composer's start and never written by it. The accounts ("acount.ini") give
// the sender lists, the reply's own address and the per-account signatures;
// the users come with the recipient picker.
#pragma once

namespace ComposerTables {

// Loads "acount.ini" from the program folder and registers it as the
// account table (a missing file is an empty table). The composer never
// needs a password: the password cells are left empty.
void Load();

}  // namespace ComposerTables
