// Typed reads and writes of one INI file through the os layer's profile functions.
#include "framework/inifile.h"

#include "platform/os/paths.h"
#include "platform/os/profile.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/strings.h"
#include "platform/runtime/value.h"

namespace fw {
namespace {

// The shift of the scrambler at a 1-based position: the position itself up to 255, then the
// same cycle again.
int shiftAt(std::size_t position) {
    // Positions 1 to 255 give shifts 1 to 255 and position 256 gives 1 again. The shift is never
    // 0, so no byte is left without one.
    return static_cast<int>((position - 1) % 255 + 1);
}

// The scrambler works byte by byte, so the text has to be in its one-byte code page first; an
// umlaut, two bytes in UTF-8, then takes up one position.
std::string ansiBytes(std::string_view utf8) {
    return rt::fromUtf8(utf8, rt::CodePage::Ansi1252);
}

}  // namespace

INIFILE::INIFILE(std::string_view fileName) : INIFILE(fileName, os::kProfileValueLimit) {}

// Settles the full path once, and every later read and write uses it. The value limit is passed to
// the reads of strings and bytes.
INIFILE::INIFILE(std::string_view fileName, std::size_t valueLimit) : valueLimit_(valueLimit) {
    std::string name(fileName);
    // The extension is added only when the name has no dot at all: "TARVIK" becomes "TARVIK.INI",
    // while "win.ini" stays as it is.
    if (name.find('.') == std::string::npos) name += ".INI";
    std::string native = os::nativePath(name);
    // A relative name is tied to the folder that is current now, so a later change of the current
    // folder does not lead this object to another file.
    fullPath_ = os::isAbsolute(native) ? native : os::joinPath(os::currentFolder(), native);
}

std::string INIFILE::GETSTRING(std::string_view section, std::string_view entry) const {
    return os::getProfileString(fullPath_, section, entry, {}, valueLimit_);
}

std::string INIFILE::GETSTRINGUPPER(std::string_view section, std::string_view entry) const {
    return rt::upperLatin1(GETSTRING(section, entry));
}

std::string INIFILE::GETSTRINGPROPER(std::string_view section, std::string_view entry) const {
    return rt::proper(GETSTRING(section, entry));
}

// Reads the raw bytes rather than the string, because they are in code page 850 and must be
// converted from that one. WRITESTRINGOEM does the reverse.
std::string INIFILE::GETSTRINGOEM(std::string_view section, std::string_view entry) const {
    return rt::toUtf8(os::getProfileBytes(fullPath_, section, entry, {}, valueLimit_),
                      rt::CodePage::Oem850);
}

// The order matters: the stored bytes are unscrambled first and converted to UTF-8 afterwards,
// since the shifts belong to single bytes of the Windows-1252 text.
std::string INIFILE::GETSTRINGCRYPT(std::string_view section, std::string_view entry) const {
    return rt::toUtf8(DECRYPT_INI(os::getProfileBytes(fullPath_, section, entry, {}, valueLimit_)),
                      rt::CodePage::Ansi1252);
}

// The result always ends in a backslash, so a file name can be appended directly. It is in upper
// case, as it comes through GETSTRINGUPPER.
std::string INIFILE::GETPATH(std::string_view section, std::string_view entry) const {
    std::string path = GETSTRINGUPPER(section, entry);
    // The test for empty comes first because back() needs a character. An empty entry therefore
    // gives "\\", not an empty string; callers cannot test for empty to find a missing path.
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

std::uint32_t INIFILE::GETINT(std::string_view section, std::string_view entry) const {
    return os::getProfileInt(fullPath_, section, entry, 0);
}

bool INIFILE::GETLOGIC(std::string_view section, std::string_view entry) const {
    return USUAL2LOGIC(rt::Value(GETSTRING(section, entry)));
}

std::vector<std::string> INIFILE::GETSECTION(std::string_view section) const {
    return os::getProfileKeys(fullPath_, section);
}

// Returns the object, as the other writers and the deleters do, so that calls can be chained.
INIFILE& INIFILE::WRITESTRING(std::string_view section, std::string_view entry,
                              std::string_view value) {
    os::writeProfileString(fullPath_, section, entry, value);
    return *this;
}

INIFILE& INIFILE::WRITESTRINGUPPER(std::string_view section, std::string_view entry,
                                   std::string_view value) {
    return WRITESTRING(section, entry, rt::upperLatin1(value));
}

INIFILE& INIFILE::WRITESTRINGPROPER(std::string_view section, std::string_view entry,
                                    std::string_view value) {
    return WRITESTRING(section, entry, rt::proper(value));
}

INIFILE& INIFILE::WRITESTRINGOEM(std::string_view section, std::string_view entry,
                                 std::string_view value) {
    os::writeProfileBytes(fullPath_, section, entry, rt::fromUtf8(value, rt::CodePage::Oem850));
    return *this;
}

// The mirror of GETSTRINGCRYPT: to Windows-1252 first, then scrambled, then written as bytes,
// since the scrambled result is no longer valid text to convert.
INIFILE& INIFILE::WRITESTRINGCRYPT(std::string_view section, std::string_view entry,
                                   std::string_view value) {
    os::writeProfileBytes(fullPath_, section, entry, CRYPT_INI(ansiBytes(value)));
    return *this;
}

INIFILE& INIFILE::WRITEINT(std::string_view section, std::string_view entry, std::int64_t value) {
    return WRITESTRING(section, entry, std::to_string(value));
}

// Stored as a word and not as a digit; GETLOGIC reads it back through USUAL2LOGIC.
INIFILE& INIFILE::WRITELOGIC(std::string_view section, std::string_view entry, bool value) {
    return WRITESTRING(section, entry, value ? "TRUE" : "FALSE");
}

INIFILE& INIFILE::DELETEENTRY(std::string_view section, std::string_view entry) {
    os::deleteProfileEntry(fullPath_, section, entry);
    return *this;
}

INIFILE& INIFILE::DELETESECTION(std::string_view section) {
    os::deleteProfileSection(fullPath_, section);
    return *this;
}

// The joined path contains a dot, so the base constructor adds no extension to it.
WININIFILE::WININIFILE() : INIFILE(os::joinPath(os::windowsFolder(), "win.ini")) {}

std::vector<std::string> STRING2ARRAY(std::string_view text, std::string_view separator) {
    return rt::string2Array(text, separator);
}

bool USUAL2LOGIC(const rt::Value& value) {
    return rt::usual2Logic(value);
}

// Adds to each byte the shift of its position and keeps the length. Results lie between 1 and 255,
// so the scrambled bytes never contain a zero byte.
std::string CRYPT_INI(std::string_view bytes) {
    std::string out(bytes);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The cast to unsigned char is needed where char is signed: an umlaut's byte would
        // otherwise enter the sum as a negative number.
        int code = static_cast<unsigned char>(out[i]) + shiftAt(i + 1);
        // Wraps by 255, not 256, which is what keeps 0 out of the result: byte 250 at position 10
        // gives 260 and is stored as 5.
        if (code > 255) code -= 255;
        out[i] = static_cast<char>(code);
    }
    return out;
}

// Takes the same shifts off again, counted from the start of the value, so it must be given the
// whole value and not a piece from its middle.
std::string DECRYPT_INI(std::string_view bytes) {
    std::string out(bytes);
    for (std::size_t i = 0; i < out.size(); ++i) {
        int code = static_cast<unsigned char>(out[i]) - shiftAt(i + 1);
        // Undoes the wrap with the same 255: the stored 5 at position 10 gives -5 and becomes 250
        // again. Both functions must keep the same number.
        if (code < 0) code += 255;
        out[i] = static_cast<char>(code);
    }
    return out;
}

}  // namespace fw
