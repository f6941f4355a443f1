// Settings files in Windows-1252, UTF-8 or UTF-16 to the profile document's bytes and back.
#include "platform/os/profilefile.h"

#include "platform/runtime/codepage.h"

namespace os::detail {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// UTF-16 text behind its byte order mark to UTF-8 behind a UTF-8 mark; nothing when the text is
// not well-formed UTF-16 (an odd length, a lone surrogate).
std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool littleEndian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    const auto unit = [&](std::size_t i) {
        const auto lo = static_cast<unsigned char>(bytes[i + (littleEndian ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(bytes[i + (littleEndian ? 1 : 0)]);
        return static_cast<char32_t>(hi << 8 | lo);
    };
    std::string out(kUtf8Mark);
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xDC00 && c <= 0xDFFF) return std::nullopt;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 2 >= bytes.size()) return std::nullopt;
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        rt::appendUtf8(out, c);
    }
    return out;
}

std::string_view withoutUtf8Mark(std::string_view utf8) {
    if (utf8.substr(0, kUtf8Mark.size()) == kUtf8Mark) utf8.remove_prefix(kUtf8Mark.size());
    return utf8;
}

// The document's UTF-8 bytes (behind their UTF-8 mark) back to UTF-16 with its mark.
std::string utf8ToUtf16(std::string_view utf8, bool littleEndian) {
    utf8 = withoutUtf8Mark(utf8);
    std::string out;
    const auto put = [&](char32_t u) {
        const auto lo = static_cast<char>(u & 0xFF);
        const auto hi = static_cast<char>((u >> 8) & 0xFF);
        out.push_back(littleEndian ? lo : hi);
        out.push_back(littleEndian ? hi : lo);
    };
    put(0xFEFF);
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = rt::decodeUtf8(utf8, i);
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

// Whether the file's bytes read back as the document: a document of ASCII only reads alike
// with or without the UTF-8 mark.
bool readsBackAs(std::string_view file, std::string_view document) {
    const std::optional<ProfileText> again = decodeProfileFile(file);
    if (!again) return false;
    if (again->bytes == document) return true;
    const std::string_view text = withoutUtf8Mark(document);
    return rt::isAscii(text) && withoutUtf8Mark(again->bytes) == text;
}

}  // namespace

std::optional<ProfileText> decodeProfileFile(std::string_view file) {
    const bool le = file.substr(0, 2) == "\xFF\xFE";
    const bool be = file.substr(0, 2) == "\xFE\xFF";
    if (le || be) {
        std::optional<std::string> text = utf16ToUtf8(file, le);
        if (!text) return std::nullopt;
        return ProfileText{std::move(*text),
                           le ? ProfileEncoding::Utf16Le : ProfileEncoding::Utf16Be};
    }
    // Windows-1252 text with letters beyond ASCII is practically never well-formed UTF-8, so
    // such a file was saved as UTF-8 without a mark.
    if (file.substr(0, kUtf8Mark.size()) != kUtf8Mark && !rt::isAscii(file) &&
        rt::isWellFormedUtf8(file)) {
        return ProfileText{std::string(kUtf8Mark) + std::string(file), ProfileEncoding::Utf8};
    }
    return ProfileText{std::string(file), ProfileEncoding::Bytes};
}

std::string encodeProfileFile(std::string_view document, ProfileEncoding encoding) {
    switch (encoding) {
        case ProfileEncoding::Utf8: {
            // Raw bytes written into the file (a code page of their own, scrambled text) would
            // make it read as Windows-1252 next time, every letter beyond ASCII garbled: such a
            // file keeps the mark, so that it still reads as UTF-8.
            const std::string_view text = withoutUtf8Mark(document);
            return rt::isWellFormedUtf8(text) ? std::string(text) : std::string(document);
        }
        case ProfileEncoding::Utf16Le:
        case ProfileEncoding::Utf16Be:
            return utf8ToUtf16(document, encoding == ProfileEncoding::Utf16Le);
        case ProfileEncoding::Bytes:
            break;
    }
    return std::string(document);
}

std::optional<std::string> changedProfileFile(std::string_view original, ProfileEncoding encoding,
                                              const std::function<bool(ProfileDocument&)>& change,
                                              bool beyondAnsi) {
    ProfileDocument doc(original);
    const bool ansi = !doc.isUtf8();
    if (!ansi || !beyondAnsi) {
        if (!change(doc)) return std::nullopt;
        const std::string bytes = doc.bytes();
        if (bytes == original) return std::nullopt;
        std::string file = encodeProfileFile(bytes, encoding);
        if (readsBackAs(file, bytes)) return file;
        // A Unicode document behind its mark always reads back as itself.
        if (!ansi) return bytes;
    }
    ProfileDocument unicode(std::string(kUtf8Mark) + rt::toUtf8(original, rt::CodePage::Ansi1252));
    if (!change(unicode)) return std::nullopt;
    return unicode.bytes();
}

}  // namespace os::detail
