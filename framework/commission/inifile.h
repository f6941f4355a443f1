#pragma once
// INIFILE of the commission program: typed access to one INI file, and WININIFILE, the same
// bound to the win.ini of the Windows folder.
//
// The class is the framework's (framework/inifile.h: naming of the file, reads, writes,
// conversions, the logical and path readers, deleting entries and sections) with the one
// difference the commission program's settings rely on: a single value reads back up to 4,095
// characters instead of 2,047, so that long entries of Selvane.ini survive a read. The
// scrambler and the logical reader are the same rules under the names this program's code
// uses (CRYPT, DECRYPT, USUAL2LOGIC), and PSZ2ARRAY splits a profile function's run of
// zero-terminated names.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "framework/inifile.h"

namespace rt {
class Value;
}

namespace fwc {

// The most characters a single value read returns.
inline constexpr std::size_t kIniValueLimit = 4095;

class INIFILE : public fw::INIFILE {
public:
    // INIT: "Selvane" names Selvane.INI in the current folder; a name with a "." anywhere keeps
    // its extension; a relative name is fixed in the current folder now.
    explicit INIFILE(std::string_view fileName);
};

// INIFILE on win.ini in the folder that stands for the Windows folder (os::windowsFolder()).
class WININIFILE : public INIFILE {
public:
    WININIFILE();
};

// True for a logical TRUE, the number 1, and the texts (any case, blanks not trimmed) "ein",
// "on", "ja", "yes", "true", "j", "y", "1"; false for everything else, the number 2 included.
bool USUAL2LOGIC(const rt::Value& value);

// The strings of a run of zero-terminated strings, in order, up to the first empty one (or the
// end of the run when it lacks the closing empty string).
std::vector<std::string> PSZ2ARRAY(std::string_view run);

// The scrambler of WRITESTRINGCRYPT and GETSTRINGCRYPT, on bytes: the byte at position i (from
// 1) goes up by i, wrapping by 255 (CRYPT), or down by i, wrapping by 255 (DECRYPT). DECRYPT
// undoes CRYPT for every value of up to 255 bytes that holds no byte 255 (which comes back as
// 0); longer values repeat the shifts from position 256 on, so that they survive as well.
std::string CRYPT(std::string_view bytes);
std::string DECRYPT(std::string_view bytes);

}  // namespace fwc
