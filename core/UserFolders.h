#pragma once
// The folders where the tool keeps what belongs to the user: the configuration (the key file)
// and the state (the remembered port speeds). Each system has its own places:
//   Linux:   $XDG_CONFIG_HOME/zoptra (else ~/.config/zoptra),
//            $XDG_STATE_HOME/zoptra (else ~/.local/state/zoptra); a relative value is ignored.
//   Windows: %APPDATA%\Zoptra (roaming with the user's profile),
//            %LOCALAPPDATA%\Zoptra (this machine's: the ports are this till's); an unset or
//            relative variable gives the known folder the shell reports.
// Neither folder is created here.

#include <filesystem>

namespace zoptra {

std::filesystem::path ConfigFolder();
std::filesystem::path StateFolder();

// The value of an environment variable as a path (read as UTF-16 on Windows, so a name with
// any letters survives); empty when it is unset or empty.
std::filesystem::path EnvironmentPath(const char* name);

}  // namespace zoptra
