#pragma once
// The functions the main program imports from its utility library (libskarn.so): every export
// but DeleteAllFiles, 24 in all. A damaged installation (an old or broken library) must not let
// the program start and fail later at the first call, so the program checks them all at start
// and refuses to start with a message naming what is missing.

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace shell {

// The imported names, in the order of the library's header.
std::span<const char* const> skarnImports();

// Finds a function by name; nullptr when it is not there.
using SymbolLookup = std::function<void*(const char* name)>;

// The lookup in the libraries the program was loaded with (the global symbol scope, which
// holds libskarn.so).
SymbolLookup loadedLibraryLookup();

// The imports that lookup cannot find, in the order of skarnImports().
std::vector<std::string> missingSkarnImports(const SymbolLookup& lookup);

// Checks every import. When one or more are missing, shows an error box that names them and
// answers false: the program must not start.
bool checkSkarnImports(const SymbolLookup& lookup);

}  // namespace shell
