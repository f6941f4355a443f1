#pragma once
// The bytes of a settings file as the profile document reads them, and back.
//
// A file holds Windows-1252 bytes unless it shows otherwise: a UTF-8 byte order mark, a UTF-16
// byte order mark (little or big endian, as editors save "Unicode" text), or text that is
// well-formed UTF-8 and holds characters beyond ASCII (UTF-8 saved without a mark). The
// document sees every Unicode file as UTF-8 behind a UTF-8 mark; a change is written back in
// the encoding the file came in, so that an editor that saved it finds it as it left it. A file
// of ASCII only stays a Windows-1252 file.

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

}  // namespace os::detail
