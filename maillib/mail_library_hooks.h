// The foundation reaches four routines of the mail library through hooks
// (row pictures for table loading, the known-mail-client file, a program's
// registered path, the default page template); a program that loads tables installs them at its start.
#pragma once

void InstallMailLibraryHooks();
