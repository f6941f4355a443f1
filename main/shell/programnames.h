#pragma once
// The programs of the system under the names the program's data and texts use
// ("Moravel.Exe") and the executables that stand for them here ("moravel"). The executables
// lie together in one folder: the folder of the running program unless a test sets another.

#include <string>
#include <string_view>

namespace shell {

// The executable of a program name (compared without regard to case); a name the table does
// not know is taken without its ".exe" and in lower case.
std::string executableName(std::string_view windowsName);
// The folder of the executables.
std::string executableFolder();
// Sets the folder (tests); an empty text returns to the running program's folder.
void setExecutableFolder(std::string folder);
// executableFolder() joined with executableName().
std::string executablePath(std::string_view windowsName);

}  // namespace shell
