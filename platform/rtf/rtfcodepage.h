#pragma once
// Code pages of RTF text. A byte of text (plain or as \'xx) stands for a character of the code
// page in force: the font's (\fcharsetN), else the document's (\ansicpgN, \mac, \pc, \pca).
// The writer writes code page 1252, the page of German text.

#include <QStringDecoder>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

namespace rtf::detail {

constexpr int kAnsiCodePage = 1252;
// Symbol fonts: a byte is the glyph of the same number and is kept as that character.
constexpr int kSymbolCodePage = 42;

// The Unicode character of a 1252 byte. The five bytes 1252 leaves unassigned come back as the
// C1 control characters of the same number, as Windows maps them.
char16_t fromCp1252(std::uint8_t byte);

// The 1252 byte of a Unicode character, or -1 when 1252 has no such character.
int toCp1252(char32_t c);

// The code page of a font's \fcharsetN; 0 for a charset that names none (the document's code
// page applies).
int codePageOfCharset(int charset);

// The code page a document's \ansicpgN stands for: N where it is one this reader knows, else
// 1252.
int knownCodePage(int codePage);

// The code pages met in one document, each looked up once.
class CodePages {
public:
    // The characters of text bytes in the code page. In a multi-byte code page a character
    // whose bytes come in two calls (\'82\'a0) is completed by the second call; reset() or a
    // call in another code page drops an unfinished one.
    QString decode(std::string_view bytes, int codePage);
    void reset();

    // The byte of c in a single-byte code page, or -1 (also for every multi-byte code page).
    int encode(char32_t c, int codePage);

private:
    using HighHalf = std::array<char16_t, 128>;  // the characters of the bytes 0x80..0xFF
    // nullptr for a multi-byte code page.
    const HighHalf* highHalf(int codePage);

    std::map<int, std::optional<HighHalf>> tables_;
    std::optional<QStringDecoder> multiByte_;
    int multiByteCodePage_ = 0;
};

}  // namespace rtf::detail
