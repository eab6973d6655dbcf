// The shared tables of the main program, loaded once at start-up and saved
// at the end. Until the station's data form is linked here, the account
// table is the one table loaded.
#pragma once

namespace SharedData {

void Load();
void Unload();

}  // namespace SharedData
