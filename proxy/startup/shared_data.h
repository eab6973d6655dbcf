// The main program's hidden data form: loaded once at start-up (folders,
// default files, every shared table), unloaded at the end (changed tables
// saved).
#pragma once

class ItemForm;

namespace SharedData {

void Load();
void Unload();
// Null before the load and after the unload.
ItemForm* Form();

}  // namespace SharedData
