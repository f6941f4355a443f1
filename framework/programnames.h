#pragma once
// Where the programs of the system lie: their executables (os::executableFor maps a program
// file name such as "Moravel.Exe" to "moravel") lie together in one folder, the folder of the
// running program unless a test sets another.

#include <string>
#include <string_view>

namespace fw {

// The folder of the executables.
std::string executableFolder();
// Sets the folder (tests); an empty text returns to the running program's folder.
void setExecutableFolder(std::string folder);
// executableFolder() joined with os::executableFor().
std::string executablePath(std::string_view windowsName);

}  // namespace fw
