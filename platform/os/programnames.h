#pragma once
// The programs of the system under the file names the data, the texts and the launchers use
// ("Brimsel.exe", "Moravel.Exe") and the executables that stand for them here ("brimsel",
// "moravel"). The one table of program names: the launchers and the main program both map
// through it.

#include <string>
#include <string_view>

namespace os {

// The executable of a program file name, compared without regard to case: "Tarvik.exe" gives
// "tarvik", "Brimsel.exe" "brimsel", "Moravel.exe" "moravel", "Dornet.exe" "dornet". Another
// name loses an ".exe" ending (any case) and is written in lower case.
std::string executableFor(std::string_view programFile);

}  // namespace os
