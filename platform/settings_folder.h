// The per-user settings folder: where the settings store and the registry
// stand-in keep their INI files.
#pragma once

#include <QString>

// $KIVO_SETTINGS_DIR when set, else $XDG_CONFIG_HOME/kivomail/ (default
// ~/.config/kivomail/); ends in "/". Read anew on every call; never creates
// the folder.
QString SettingsFolder();

// Creates the settings folder (mode 0700) when missing; false when it cannot.
bool SettingsFolderMake();
