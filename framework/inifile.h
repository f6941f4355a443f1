#pragma once
// INIFILE: typed access to one INI file, and WININIFILE, the same bound to the win.ini of the
// Windows folder.
//
// An object names a file and nothing else: no handle, no lock, no cache. Every operation goes
// to the profile functions of the os layer (platform/os/profile.h), so each read sees what any
// object, window or program wrote last, and callers create a short-lived object where they need
// one. Texts are UTF-8; the file holds Windows-1252 (the OEM operations: code page 850).
//
// Reads never fail: a missing file, section or entry reads as "" (GETINT 0, GETLOGIC false,
// GETPATH "\", GETSECTION an empty list). Writes return the object and, as the program always
// did, do not report failure; a write that cannot be done leaves the file untouched and its
// reason in os::lastError() for a caller that wants to know.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Value;
}

namespace fw {

class INIFILE {
public:
    // fileName: a bare name ("Memo.ini", "Memo"), or a path in stored form. A name without any
    // "." gets ".INI" ("Memo" -> "Memo.INI"; "C:\My.Dir\Settings" keeps its name, for the dot is
    // in the folder). A relative name is made absolute in the current folder now, so that a
    // later change of the current folder does not move the file.
    explicit INIFILE(std::string_view fileName);

    // The native full path of the file, as built by the constructor; the case of the name on
    // disk is resolved at each access ("TARVIK.INI" is found as "Tarvik.ini").
    const std::string& FULLPATH() const { return fullPath_; }

    // The value, trimmed and unquoted, at most 2,047 characters (see the protected constructor).
    std::string GETSTRING(std::string_view section, std::string_view entry) const;
    // In upper case, umlauts included ("Müller" -> "MÜLLER"): these values are shown and used
    // as paths, never as index keys. The same holds for WRITESTRINGUPPER and GETPATH.
    std::string GETSTRINGUPPER(std::string_view section, std::string_view entry) const;
    std::string GETSTRINGPROPER(std::string_view section, std::string_view entry) const;
    // The value of a file that keeps this entry in code page 850.
    std::string GETSTRINGOEM(std::string_view section, std::string_view entry) const;
    // The value unscrambled with DECRYPT_INI.
    std::string GETSTRINGCRYPT(std::string_view section, std::string_view entry) const;
    // GETSTRINGUPPER, ending in a backslash ("c:\daten" -> "C:\DATEN\"; missing ->
    // "\"). The path stays in stored form; os::nativePath() maps it for use.
    std::string GETPATH(std::string_view section, std::string_view entry) const;
    // The number the value begins with (unsigned 32 bits); 0 when missing, negative or no number.
    std::uint32_t GETINT(std::string_view section, std::string_view entry) const;
    // USUAL2LOGIC of the value: true for "Ja", "j", "ON", "1", "true" and the like.
    bool GETLOGIC(std::string_view section, std::string_view entry) const;
    // The entry names of the section in file order; empty when the section is missing or empty.
    std::vector<std::string> GETSECTION(std::string_view section) const;

    // Each write creates the file and the section when they are missing.
    INIFILE& WRITESTRING(std::string_view section, std::string_view entry, std::string_view value);
    INIFILE& WRITESTRINGUPPER(std::string_view section, std::string_view entry,
                              std::string_view value);
    INIFILE& WRITESTRINGPROPER(std::string_view section, std::string_view entry,
                               std::string_view value);
    // Stores the value in code page 850 (see GETSTRINGOEM).
    INIFILE& WRITESTRINGOEM(std::string_view section, std::string_view entry,
                            std::string_view value);
    // Stores the value scrambled with CRYPT_INI.
    INIFILE& WRITESTRINGCRYPT(std::string_view section, std::string_view entry,
                              std::string_view value);
    // The number as decimal text without blanks (512 -> "512").
    INIFILE& WRITEINT(std::string_view section, std::string_view entry, std::int64_t value);
    // "TRUE" or "FALSE".
    INIFILE& WRITELOGIC(std::string_view section, std::string_view entry, bool value);

    // Removing what is not there leaves the file as it is.
    INIFILE& DELETEENTRY(std::string_view section, std::string_view entry);
    INIFILE& DELETESECTION(std::string_view section);

protected:
    // The same with another limit on the characters a single value read returns (the public
    // constructor: 2,047).
    INIFILE(std::string_view fileName, std::size_t valueLimit);

private:
    std::string fullPath_;
    std::size_t valueLimit_;
};

// The win.ini of the folder that stands for the Windows folder (os::windowsFolder()),
// whatever the current folder is.
class WININIFILE : public INIFILE {
public:
    WININIFILE();
};

// Splits text at each occurrence of separator: n separators give n + 1 elements, an empty text
// one empty element.
std::vector<std::string> STRING2ARRAY(std::string_view text, std::string_view separator = ",");

// A logical made of any value: a logical as it is, a number when not zero, a text when it is
// (in lower case, untrimmed) one of "ein", "on", "ja", "yes", "true", "j", "y", "1"; anything
// else false.
bool USUAL2LOGIC(const rt::Value& value);

// The scrambler of the CRYPT operations, on bytes (the value's Windows-1252 bytes): the byte at
// position i (from 1) is shifted up by i, wrapping by 255 (CRYPT_INI), or down by i, wrapping by
// 255 (DECRYPT_INI). The two undo each other for every byte but 255 at positions 1 to 255; byte
// 255 comes back as 0. Beyond position 255 the shift repeats (position 256 shifts by 1 again),
// so that longer values survive as well.
std::string CRYPT_INI(std::string_view bytes);
std::string DECRYPT_INI(std::string_view bytes);

}  // namespace fw
