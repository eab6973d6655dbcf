// The main program's side of the store's services: its options that the
// store reads, and the hooks through which the store and the mail library
// reach the main program's mail work.
#pragma once

struct ProxyOptions;

namespace StoreLink {

// Hands the store and box housekeeping the options they read (event sounds,
// always-on mode, the desktop pet's use, the age rules). Called after the options are read and when they change.
void ApplyOptions(const ProxyOptions& options);

// Installs the store's move between boxes (keeping hooks others installed)
// and the receive box's user assignment.
void InstallStoreHooks();

}  // namespace StoreLink
