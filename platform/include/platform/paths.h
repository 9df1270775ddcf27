// Where the client keeps its files: the config folder (the settings store)
// and the data folder (the installation folder with the shipped files, logs).
#pragma once

#include <string>

namespace platform {

// --home DIR: every file of the client lives under DIR (DIR/config, DIR/data).
// Without it: $XDG_CONFIG_HOME/zorby and $XDG_DATA_HOME/zorby (with the usual
// ~/.config and ~/.local/share fallbacks).
void SetHomeDir(const std::string& dir);
std::string ConfigDir();  // UTF-8 path, no trailing separator; created on demand
std::string DataDir();

}  // namespace platform
