// Finding placeholders in a letter template's RTF, even split by formatting, and filling them.
#include "platform/rtf/rtfplaceholder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/rtf/rtfcodepage.h"
#include "platform/runtime/codepage.h"

namespace rtf {
namespace {

// The RTF text cut into what matters for finding text: characters (with the character they
// stand for), breaks, and everything else.
struct Token {
    enum Kind : std::uint8_t { Char, Break, Other } kind = Other;
    std::size_t begin = 0;
    std::size_t end = 0;
    char32_t ch = 0;
    bool searchable = true;                // a character of the document's text
    bool fallback = false;                 // the stand-in after \uN for readers without Unicode
    int codePage = detail::kAnsiCodePage;  // the code page in force where the token stands
    int documentCodePage = detail::kAnsiCodePage;  // the document's there (\ansicpg, \pc ...)
    bool byte = false;                             // a byte of text, plain or as \'xx
    int uc = 1;                                    // the stand-ins its group writes after \uN
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    return (c | 0x20) - 'a' + 10;
}

bool isBreakWord(std::string_view w) {
    return w == "par" || w == "line" || w == "tab" || w == "cell" || w == "row" || w == "page" ||
           w == "sect" || w == "nestcell" || w == "nestrow" || w == "pard";
}

bool isHiddenDestination(std::string_view w) {
    static constexpr std::string_view kNames[] = {
        "fonttbl",   "colortbl",  "stylesheet",        "info",    "pict",
        "fldinst",   "listtable", "listoverridetable", "revtbl",  "rsidtbl",
        "objdata",   "pntext",    "listtext",          "pntxta",  "pntxtb",
        "themedata", "datastore", "latentstyles",      "filetbl", "generator"};
    for (std::string_view n : kNames)
        if (n == w) return true;
    return false;
}

char32_t specialChar(std::string_view w) {
    if (w == "lquote") return 0x2018;
    if (w == "rquote") return 0x2019;
    if (w == "ldblquote") return 0x201C;
    if (w == "rdblquote") return 0x201D;
    if (w == "bullet") return 0x2022;
    if (w == "endash") return 0x2013;
    if (w == "emdash") return 0x2014;
    return 0;
}

// What a group knows: whether its text is hidden from the search, the font in force, and
// whether it is (inside) the font table.
struct GroupState {
    bool hidden = false;
    int font = -1;
    bool fontTable = false;
    int uc = 1;  // \ucN: the stand-ins written after each \uN
};

std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> out;
    std::vector<GroupState> groups{GroupState{}};
    // A byte of text is a character of its font's code page (\fcharset), else of the
    // document's (\ansicpg).
    int documentCodePage = detail::kAnsiCodePage;
    int defaultFont = -1;
    int definingFont = -1;         // the font whose entry the font table is describing
    std::map<int, int> fontPages;  // font number -> code page its charset names (0: none)
    detail::CodePages pages;
    auto codePage = [&] {
        const int font = groups.back().font >= 0 ? groups.back().font : defaultFont;
        const auto it = fontPages.find(font);
        return it != fontPages.end() && it->second != 0 ? it->second : documentCodePage;
    };
    // The character of one byte of text, 0 while a multi-byte character is not complete.
    auto charOf = [&](std::uint8_t byte) -> char32_t {
        const int cp = codePage();
        if (byte < 0x80 || cp == detail::kAnsiCodePage) return detail::fromCp1252(byte);
        const char b = char(byte);
        const QString text = pages.decode(std::string_view(&b, 1), cp);
        if (text.isEmpty()) return 0;
        if (text.size() >= 2 && text.at(0).isHighSurrogate())
            return QChar::surrogateToUcs4(text.at(0), text.at(1));
        return char32_t(text.at(0).unicode());
    };
    bool starred = false;
    bool groupStart = false;  // the next control word is the first of its group
    int skip = 0;             // fallback characters after \uN
    std::size_t i = 0;
    auto push = [&](Token t) {
        t.searchable = t.kind == Token::Char && !groups.back().hidden;
        t.codePage = codePage();
        t.documentCodePage = documentCodePage;
        t.uc = groups.back().uc;
        out.push_back(t);
    };
    while (i < s.size()) {
        const char c = s[i];
        const std::size_t start = i;
        if (c == '{') {
            ++i;
            groups.push_back(groups.back());
            push(Token{Token::Other, start, i});
            groupStart = true;
            skip = 0;
            continue;
        }
        if (c == '}') {
            ++i;
            if (groups.size() > 1) groups.pop_back();
            push(Token{Token::Other, start, i});
            groupStart = false;
            skip = 0;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            push(Token{Token::Other, start, i});
            continue;
        }
        if (c != '\\') {
            ++i;
            if (starred) {
                groups.back().hidden = true;
                starred = false;
            }
            groupStart = false;
            const char32_t ch = groups.back().fontTable ? detail::fromCp1252(std::uint8_t(c))
                                                        : charOf(std::uint8_t(c));
            Token t{ch != 0 ? Token::Char : Token::Other, start, i, ch};
            t.byte = !groups.back().fontTable;
            if (skip > 0) {
                --skip;
                t.kind = Token::Other;
                t.fallback = true;
            }
            push(t);
            continue;
        }
        ++i;
        if (i >= s.size()) {
            push(Token{Token::Other, start, i});
            break;
        }
        const char d = s[i];
        if (!isLetter(d)) {
            ++i;
            Token t{Token::Other, start, i};
            if (d == '*') {
                starred = true;
            } else if (d == '\'') {
                if (i + 1 < s.size() && isHex(s[i]) && isHex(s[i + 1])) {
                    const auto byte = std::uint8_t(hexValue(s[i]) * 16 + hexValue(s[i + 1]));
                    t.ch = groups.back().fontTable ? detail::fromCp1252(byte) : charOf(byte);
                    i += 2;
                    t.end = i;
                    t.byte = !groups.back().fontTable;
                    if (t.ch != 0) t.kind = Token::Char;
                }
            } else if (d == '\\' || d == '{' || d == '}') {
                t.kind = Token::Char;
                t.ch = char32_t(d);
            } else if (d == '~') {
                t.kind = Token::Char;
                t.ch = 0xA0;
            } else if (d == '\r' || d == '\n') {
                t.kind = Token::Break;
            }
            if (t.kind == Token::Char && skip > 0) {
                --skip;
                t.kind = Token::Other;
                t.fallback = true;
            }
            push(t);
            continue;
        }
        const std::size_t nameStart = i;
        while (i < s.size() && isLetter(s[i])) ++i;
        const std::string_view name = s.substr(nameStart, i - nameStart);
        bool negative = false;
        if (i + 1 < s.size() && s[i] == '-' && isDigit(s[i + 1])) {
            negative = true;
            ++i;
        }
        long long value = 0;
        while (i < s.size() && isDigit(s[i])) {
            if (value < 1000000000LL) value = value * 10 + (s[i] - '0');
            ++i;
        }
        if (i < s.size() && s[i] == ' ') ++i;
        Token t{Token::Other, start, i};
        if (starred || (groupStart && isHiddenDestination(name))) groups.back().hidden = true;
        starred = false;
        groupStart = false;
        const int number = int(negative ? -value : value);
        if (name == "fonttbl") {
            groups.back().fontTable = true;
        } else if (groups.back().fontTable) {
            if (name == "f") definingFont = number;
            if (name == "fcharset" && definingFont >= 0)
                fontPages[definingFont] = detail::codePageOfCharset(number);
        } else if (name == "f") {
            groups.back().font = number;
        } else if (name == "deff") {
            defaultFont = number;
        } else if (name == "plain") {
            groups.back().font = -1;
        } else if (name == "ansicpg") {
            documentCodePage = detail::knownCodePage(number);
        } else if (name == "ansi") {
            documentCodePage = detail::kAnsiCodePage;
        } else if (name == "pc") {
            documentCodePage = 437;
        } else if (name == "pca") {
            documentCodePage = 850;
        } else if (name == "mac") {
            documentCodePage = 10000;
        } else if (name == "uc") {
            groups.back().uc = std::clamp(number, 0, 10);
        }
        if (name == "bin") {
            i = std::min(s.size(), i + std::size_t(value < 0 ? 0 : value));
            t.end = i;
        } else if (name == "u") {
            long long code = negative ? -value : value;
            if (code < 0) code += 65536;
            t.kind = Token::Char;
            t.ch = char32_t(code);
            push(t);
            skip = groups.back().uc;
            continue;
        } else if (isBreakWord(name)) {
            t.kind = Token::Break;
        } else if (const char32_t ch = specialChar(name)) {
            t.kind = Token::Char;
            t.ch = ch;
        }
        skip = 0;
        push(t);
    }
    return out;
}

// c as \uN (UTF-16 units, above 32767 negative) with the stand-ins its group expects.
void appendUnicode(std::string& out, char32_t c, int standIns) {
    const auto unit = [&](int u) {
        out += "\\u" + std::to_string(u > 32767 ? u - 65536 : u);
        // A stand-in the group does not expect is read as text; none at all needs the delimiter.
        out += standIns == 0 ? std::string(" ") : std::string(std::size_t(standIns), '?');
    };
    if (c <= 0xFFFF) {
        unit(int(c));
        return;
    }
    const char32_t v = c - 0x10000;
    unit(int(0xD800 + (v >> 10)));
    unit(int(0xDC00 + (v & 0x3FF)));
}

}  // namespace

std::string escapeText(std::string_view utf8, int codePage, int standIns) {
    std::string out;
    out.reserve(utf8.size() + 8);
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t c = rt::decodeUtf8(utf8, i);
        switch (c) {
            case U'\\':
                out += "\\\\";
                continue;
            case U'{':
                out += "\\{";
                continue;
            case U'}':
                out += "\\}";
                continue;
            case U'\t':
                out += "\\tab ";
                continue;
            case U'\r':
                if (i < utf8.size() && utf8[i] == '\n') ++i;
                out += "\\par ";
                continue;
            case U'\n':
                out += "\\par ";
                continue;
            default:
                break;
        }
        if (c < 0x20 || c == 0x7F) continue;
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        const int ansi = codePage == detail::kAnsiCodePage ? detail::toCp1252(c) : -1;
        if (ansi >= 0) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\'%02x", ansi);
            out += buf;
        } else {
            appendUnicode(out, c, standIns);
        }
    }
    return out;
}

namespace {

// The token's match in the tokens: the index of its first and one past its last token.
struct TokenSpan {
    std::size_t first = 0;
    std::size_t end = 0;
    TokenMatch match;
};

// The first match whose first token is at index `start` or later and begins at byte `from` or
// later.
std::optional<TokenSpan> findSpan(const std::vector<Token>& tokens, std::string_view rtf,
                                  std::string_view token, std::size_t from, std::size_t start = 0) {
    std::vector<char32_t> wanted;
    for (std::size_t i = 0; i < token.size();) wanted.push_back(rt::decodeUtf8(token, i));
    if (wanted.empty()) return std::nullopt;
    for (std::size_t i = start; i < tokens.size(); ++i) {
        const Token& first = tokens[i];
        if (first.kind != Token::Char || !first.searchable || first.begin < from ||
            first.ch != wanted[0])
            continue;
        std::size_t k = 1;
        std::size_t j = i + 1;
        std::string formatting;
        bool failed = false;
        while (k < wanted.size() && j < tokens.size()) {
            const Token& t = tokens[j];
            if (t.kind == Token::Break) {
                failed = true;
                break;
            }
            if (t.kind == Token::Char && t.searchable) {
                if (t.ch != wanted[k]) {
                    failed = true;
                    break;
                }
                ++k;
            } else if (!t.fallback) {
                // The stand-ins of \uN go with their character; everything else is formatting.
                formatting.append(rtf.substr(t.begin, t.end - t.begin));
            }
            ++j;
        }
        if (failed || k < wanted.size()) continue;
        while (j < tokens.size() && tokens[j].fallback) ++j;
        TokenSpan span;
        span.first = i;
        span.end = j;
        span.match.begin = first.begin;
        span.match.end = tokens[j - 1].end;
        span.match.formatting = std::move(formatting);
        span.match.codePage = first.codePage;
        span.match.documentCodePage = first.documentCodePage;
        span.match.standIns = first.uc;
        return span;
    }
    return std::nullopt;
}

// A control word that ends right before `pos` without its delimiter would run into text put
// there ("\par" + "Herrn").
bool needsDelimiter(std::string_view rtf, std::size_t pos) {
    if (pos == 0) return false;
    std::size_t k = pos;
    while (k > 0 && isDigit(rtf[k - 1])) --k;
    if (k > 0 && k < pos && rtf[k - 1] == '-') --k;
    std::size_t letters = k;
    while (letters > 0 && isLetter(rtf[letters - 1])) --letters;
    std::size_t slashes = 0;
    while (letters > slashes && rtf[letters - 1 - slashes] == '\\') ++slashes;
    return letters < k && slashes % 2 == 1;
}

// Whether the characters of the text right before and after the span are no letters or digits:
// a word of the template stands whole there, and is not the end or the start of a longer word
// ("STRASSE" inside "LIZENZSTRASSE"). Formatting between them does not count; a break, hidden
// text or the end of the text bounds the word as well.
bool standsWhole(const std::vector<Token>& tokens, const TokenSpan& span) {
    const auto joinsTheWord = [](const Token& t) {
        return t.kind == Token::Char && t.searchable && t.ch < 0x80 &&
               (isLetter(static_cast<char>(t.ch)) || isDigit(static_cast<char>(t.ch)));
    };
    const auto bounds = [](const Token& t) {
        return t.kind == Token::Break || (t.kind == Token::Char && !t.fallback);
    };
    for (std::size_t k = span.first; k > 0; --k) {
        if (!bounds(tokens[k - 1])) continue;
        if (joinsTheWord(tokens[k - 1])) return false;
        break;
    }
    for (std::size_t j = span.end; j < tokens.size(); ++j) {
        if (!bounds(tokens[j])) continue;
        return !joinsTheWord(tokens[j]);
    }
    return true;
}

}  // namespace

std::optional<TokenMatch> findToken(std::string_view rtf, std::string_view token,
                                    std::size_t from) {
    const std::vector<Token> tokens = tokenize(rtf);
    if (auto span = findSpan(tokens, rtf, token, from)) return std::move(span->match);
    return std::nullopt;
}

std::optional<FramedMatch> findFramedToken(std::string_view rtf, std::string_view token, int before,
                                           int after, std::size_t from) {
    const std::vector<Token> tokens = tokenize(rtf);
    auto span = findSpan(tokens, rtf, token, from);
    while (span && !standsWhole(tokens, *span))
        span = findSpan(tokens, rtf, token, from, span->first + 1);
    if (!span) return std::nullopt;
    FramedMatch m;
    static_cast<TokenMatch&>(m) = span->match;
    // Back over the frame before the token: its characters go, the formatting among them
    // stays in front of the value.
    std::size_t first = span->first;
    std::size_t k = first;
    int taken = 0;
    while (taken < before && k > 0) {
        const Token& t = tokens[k - 1];
        if (t.kind == Token::Break || (t.kind == Token::Char && !t.searchable)) break;
        --k;
        if (t.kind == Token::Char && !t.fallback) {
            ++taken;
            first = k;
        }
    }
    for (std::size_t x = first; x < span->first; ++x)
        if (tokens[x].kind == Token::Other && !tokens[x].fallback)
            m.prefix.append(rtf.substr(tokens[x].begin, tokens[x].end - tokens[x].begin));
    m.begin = tokens[first].begin;
    // On over the frame after it.
    std::size_t j = span->end;
    std::size_t last = span->end;
    taken = 0;
    std::string trailing;
    while (taken < after && j < tokens.size()) {
        const Token& t = tokens[j];
        if (t.kind == Token::Break || (t.kind == Token::Char && !t.searchable)) break;
        if (t.kind == Token::Char && !t.fallback) {
            ++taken;
            m.formatting += trailing;
            trailing.clear();
            last = j + 1;
            while (last < tokens.size() && tokens[last].fallback) ++last;
            j = last;
            continue;
        }
        if (!t.fallback) trailing.append(rtf.substr(t.begin, t.end - t.begin));
        ++j;
    }
    m.end = last > span->end ? tokens[last - 1].end : m.end;
    return m;
}

std::size_t replaceMatch(std::string& rtf, const TokenMatch& match, std::string_view rtfValue,
                         std::string_view prefix) {
    std::string replacement;
    // The delimiter is eaten by the control word, so adding it never changes the text.
    if (needsDelimiter(rtf, match.begin)) replacement += ' ';
    replacement.append(prefix);
    replacement.append(rtfValue);
    replacement += match.formatting;
    rtf.replace(match.begin, match.end - match.begin, replacement);
    return match.begin + replacement.size();
}

std::string replaceTokens(std::string_view rtf, const std::vector<std::string>& tokens,
                          const std::function<std::string(std::size_t, const TokenMatch&)>& value) {
    const std::vector<Token> read = tokenize(rtf);
    struct Found {
        std::size_t which;
        TokenMatch match;
    };
    std::vector<Found> found;
    for (std::size_t w = 0; w < tokens.size(); ++w) {
        std::size_t start = 0;
        while (auto span = findSpan(read, rtf, tokens[w], 0, start)) {
            start = span->end;
            found.push_back({w, std::move(span->match)});
        }
    }
    // In the order of the text; where two tokens would share characters the one listed first
    // is taken, as replacing them one token after the other would do.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.match.begin != b.match.begin ? a.match.begin < b.match.begin : a.which < b.which;
    });
    std::string out;
    out.reserve(rtf.size() + rtf.size() / 4);
    std::size_t copied = 0;
    for (const Found& f : found) {
        if (f.match.begin < copied) continue;
        out.append(rtf.substr(copied, f.match.begin - copied));
        if (needsDelimiter(out, out.size())) out += ' ';
        out += value(f.which, f.match);
        out += f.match.formatting;
        copied = f.match.end;
    }
    out.append(rtf.substr(copied));
    return out;
}

std::string recodeText(std::string_view rtf, int codePage) {
    const std::vector<Token> tokens = tokenize(rtf);
    std::string out;
    out.reserve(rtf.size() + rtf.size() / 8);
    std::size_t copied = 0;
    // The first byte of a character of a multi-byte code page whose next byte is still to come.
    std::optional<std::size_t> lead;
    for (const Token& t : tokens) {
        const bool foreign = t.byte && !t.fallback && t.codePage != codePage &&
                             t.codePage != detail::kSymbolCodePage;
        if (!foreign) {
            lead.reset();
            continue;
        }
        if (t.kind != Token::Char) {
            if (!lead) lead = t.begin;
            continue;
        }
        const std::size_t from = lead.value_or(t.begin);
        lead.reset();
        // Plain text below 128 reads alike in every code page the reader knows.
        if (t.ch < 0x80 && from == t.begin && rtf[t.begin] != '\\') continue;
        if (!t.searchable) continue;
        out.append(rtf.substr(copied, from - copied));
        appendUnicode(out, t.ch, t.uc);
        copied = t.end;
    }
    out.append(rtf.substr(copied));
    return out;
}

std::optional<std::size_t> binaryDataEnd(std::string_view rtf, std::size_t at) {
    if (rtf.substr(at, 4) != "\\bin") return std::nullopt;
    std::size_t i = at + 4;
    if (i < rtf.size() && isLetter(rtf[i])) return std::nullopt;  // another word
    const bool negative = i < rtf.size() && rtf[i] == '-';
    if (negative) ++i;
    std::size_t count = 0;
    while (i < rtf.size() && isDigit(rtf[i])) {
        // A count beyond any file is cut where it already runs past every text.
        if (count < 4'000'000'000U) count = count * 10 + std::size_t(rtf[i] - '0');
        ++i;
    }
    if (i < rtf.size() && rtf[i] == ' ') ++i;
    return i + (negative ? 0 : count);
}

bool endsInsideGroup(std::string_view rtf) {
    std::size_t i = rtf.find('{');
    if (i == std::string_view::npos) return false;
    int depth = 0;
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c == '\\') {
            if (const std::optional<std::size_t> data = binaryDataEnd(rtf, i)) {
                if (*data > rtf.size()) return true;
                i = *data;
            } else {
                i += 2;
            }
            continue;
        }
        if (c == '{') ++depth;
        if (c == '}' && --depth == 0) return false;
        ++i;
    }
    return true;
}

std::size_t replaceToken(std::string& rtf, std::string_view token, std::string_view rtfValue,
                         bool all) {
    std::size_t count = 0;
    std::size_t from = 0;
    while (auto m = findToken(rtf, token, from)) {
        from = replaceMatch(rtf, *m, rtfValue);
        ++count;
        if (!all) break;
    }
    return count;
}

}  // namespace rtf
