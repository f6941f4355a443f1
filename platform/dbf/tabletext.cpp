// Which characters a table can hold, and the German sentence that names one it cannot.
#include "platform/dbf/tabletext.h"

#include "platform/dbf/dbserver.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/strings.h"

#include <cstdio>

namespace dbf {
namespace {

// Characters that show nothing, or nothing of their own, between quotation marks.
bool tabletextInvisible(char32_t c) {
    // A combining mark would sit on the opening quotation mark in unstorableCharText's sentence,
    // and a control or format character would leave the quotes looking empty. Everything from
    // 0xE0000 up counts as well, with no upper end.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x0300 && c <= 0x036F) ||
           (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
           c >= 0xE0000;
}

// The plain text of a typographic character; nullptr for any other character.
const char* tabletextPlain(char32_t c) {
    // An ellipsis is one character but becomes three, so a text can outgrow its field here: 30
    // characters with one ellipsis come back as 32. Measure with fitsField after the replacement,
    // not before.
    switch (c) {
        case 0x2010:  // hyphen
        case 0x2011:  // non-breaking hyphen
        case 0x2012:  // figure dash
        case 0x2013:  // en dash
        case 0x2014:  // em dash
        case 0x2015:  // horizontal bar
        case 0x2212:  // minus sign
            return "-";
        case 0x00AB:  // «
        case 0x00BB:  // »
        case 0x201C:  // “
        case 0x201D:  // ”
        case 0x201E:  // „
        case 0x201F:
            return "\"";
        case 0x2018:  // ‘
        case 0x2019:  // ’
        case 0x201A:  // ‚
        case 0x201B:
        case 0x2039:  // ‹
        case 0x203A:  // ›
            return "'";
        case 0x2026:  // …
            return "...";
        case 0x00A0:  // non-breaking space
        case 0x2007:  // figure space
        case 0x2009:  // thin space
        case 0x202F:  // narrow non-breaking space
            return " ";
        default:
            return nullptr;
    }
}

}  // namespace

std::string plainText(std::string_view text) {
    // Every character tabletextPlain replaces lies above ASCII, so a pure ASCII text has nothing
    // to change.
    if (rt::isAscii(text)) return std::string(text);
    std::string out;
    // No replacement is longer in bytes than the UTF-8 it stands for (« takes two bytes and gives
    // one, … takes three and gives three), so the text's own size is room enough.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // decodeUtf8 moves i past the character, which is why the loop has no step of its own. The
        // start is kept so that a character without a plain form is copied as its original bytes.
        const std::size_t start = i;
        const char32_t c = rt::decodeUtf8(text, i);
        if (const char* plain = tabletextPlain(c))
            out += plain;
        else
            out.append(text.substr(start, i - start));
    }
    return out;
}

std::size_t fieldLength(std::string_view text) {
    // Only blanks go, so a trailing tab still counts. "Müller" with two blanks is 9 bytes; 7 are
    // left, and they count as 6 characters.
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return rt::length(text.substr(0, end));
}

bool fitsField(std::string_view text, std::size_t width) {
    return fieldLength(text) <= width;
}

std::string shortenedToField(std::string_view text, std::size_t width) {
    std::string kept = rt::rtrim(text);
    if (fitsField(kept, width)) return kept;
    constexpr std::size_t kMark = 3;
    // No room for text beside the mark: the plain first characters are kept. This also keeps the
    // unsigned width - kMark below from wrapping round.
    if (width <= kMark) return rt::left(kept, long(width));
    // The cut may end on a blank, so it is trimmed before the mark: "Anlage zum Vertrag" at width
    // 10 is cut to "Anlage " and becomes "Anlage...", 9 characters.
    return rt::rtrim(rt::left(kept, long(width - kMark))) + "...";
}

std::string shortenedToField(const DbServer& table, std::string_view field, std::string_view text) {
    const std::optional<FieldSpec> spec = table.fieldInfo(table.fieldPos(field));
    if (!spec || spec->type != 'C') return std::string(text);
    return shortenedToField(text, spec->length);
}

std::string keyCopy(std::string_view text, std::size_t width) {
    // Cut first, then trimmed, as the cut itself can expose a blank: "Meier & Sohn" at width 6
    // gives "Meier".
    return rt::rtrim(rt::left(text, long(width)));
}

std::string keyCopy(const DbServer& table, std::string_view field, std::string_view text) {
    const std::optional<FieldSpec> spec = table.fieldInfo(table.fieldPos(field));
    if (!spec || spec->type != 'C') return std::string(text);
    return keyCopy(text, spec->length);
}

char32_t firstUnstorableChar(std::string_view text, std::size_t limit) {
    return rt::firstMissingChar(text, rt::CodePage::Oem850, limit);
}

std::string unstorableCharText(char32_t c, std::string_view tablePath) {
    // Either separator ends the folder part, so "C:\Daten\Adressen.dbf" is named as
    // "Adressen.dbf"; a path without one is used whole.
    const std::size_t slash = tablePath.find_last_of("/\\");
    const std::string_view table =
        slash == std::string_view::npos ? tablePath : tablePath.substr(slash + 1);
    std::string named = "„";
    rt::appendUtf8(named, c);
    named += "“";
    if (tabletextInvisible(c)) {
        char code[16];
        // At least four digits, as in U+0301. Even eight hex digits make 13 characters and the
        // closing NUL, which the 16 bytes hold.
        std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(c));
        named += code;
    }
    return "Das Zeichen " + named + " kann in der Tabelle " + std::string(table) +
           " nicht gespeichert werden. Bitte ersetzen Sie es.";
}

}  // namespace dbf
