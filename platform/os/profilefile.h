#pragma once
// The bytes of a settings file as the profile document reads them, and back.
//
// A file holds Windows-1252 bytes unless it shows otherwise: a UTF-8 byte order mark, a UTF-16
// byte order mark (little or big endian, as editors save "Unicode" text), or text that is
// well-formed UTF-8 and holds characters beyond ASCII (UTF-8 saved without a mark). The
// document sees every Unicode file as UTF-8 behind a UTF-8 mark; a change is written back in
// the encoding the file came in, so that an editor that saved it finds it as it left it. A file
// of ASCII only stays a Windows-1252 file.
//
// Only where the encoding the file came in cannot carry the change does the file become UTF-8
// behind a mark: a Windows-1252 file given a character that code page has no byte for, or one
// whose bytes, once changed, would read as UTF-8 (its only bytes that were no UTF-8 stood in
// the line changed or removed), and a UTF-16 file given raw bytes that are no UTF-8. Its
// Windows-1252 text is then converted to UTF-8 line by line, so that every other entry keeps
// its name and value. Bytes another program put raw into such a file (an OEM text, a scrambled
// one) are converted with it; none of this program's entries are raw.

#include "platform/os/profiledocument.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace os::detail {

enum class ProfileEncoding {
    Bytes,    // as the document reads them: Windows-1252, or UTF-8 behind its mark
    Utf8,     // UTF-8 without a mark
    Utf16Le,  // behind FF FE
    Utf16Be,  // behind FE FF
};

struct ProfileText {
    std::string bytes;  // what the document reads
    ProfileEncoding encoding = ProfileEncoding::Bytes;
};

// The file's bytes in the document's form; nothing when the file is not well-formed UTF-16
// behind a UTF-16 mark, so that it is never written back changed.
std::optional<ProfileText> decodeProfileFile(std::string_view file);
// The document's bytes in the file's encoding. UTF-8 that raw bytes made malformed keeps its
// mark, so that the file still reads as UTF-8.
std::string encodeProfileFile(std::string_view document, ProfileEncoding encoding);

// The bytes to write for the file whose document (decodeProfileFile) is `original`, once
// `change` changed it: in the file's own encoding where that reads back as the changed
// document, else as UTF-8 behind a mark (see above). beyondAnsi: the change holds a character
// Windows-1252 has no byte for. Nothing when change returns false or changes no byte.
std::optional<std::string> changedProfileFile(std::string_view original, ProfileEncoding encoding,
                                              const std::function<bool(ProfileDocument&)>& change,
                                              bool beyondAnsi);

}  // namespace os::detail
