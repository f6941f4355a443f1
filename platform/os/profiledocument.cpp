// Parsing an INI file into lines and changing entries while keeping every other byte.
#include "platform/os/profiledocument.h"

#include "platform/os/paths.h"

namespace os::detail {
namespace {

// Splits the raw text of a file into lines, sorts them into kinds and edits them in place, so that
// joining them again gives back the unchanged parts byte for byte. The constructor fills the line
// list through the parser and notes the byte order mark and the line end for new lines. Lookups
// scan that list: a section header is found first, then an entry between it and the next header.
// Changes use the same lookups, so reading and writing agree on which duplicate counts.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::size_t npos = std::string::npos;

// A CR counts as a blank: a line that ends in CR CR LF, or a last line ended by a bare CR,
// keeps no CR in its names and value.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The result is a view into the argument's storage, so it must not outlive the string behind it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

// Windows-1252 letters to lower case: A-Z, the accented capitals, and the four capitals that
// the code page keeps among 0x80-0x9F.
unsigned char foldAnsi(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // Capitals sit 32 below their small letters here, as 0xC4 to 0xE4. 0xD7 is the multiplication
    // sign and has no lower case; 0xDF lies outside the range because it is already a small
    // letter.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
        case 0x8A:
            return 0x9A;
        case 0x8C:
            return 0x9C;
        case 0x8E:
            return 0x9E;
        case 0x9F:
            return 0xFF;
        default:
            return c;
    }
}

}  // namespace

ProfileDocument::ProfileDocument(std::string_view bytes) {
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        // A non-empty mark is also the flag isUtf8() tests, so it decides how names are compared,
        // and bytes() puts it back in front.
        bom_ = std::string(kUtf8Bom);
        bytes.remove_prefix(kUtf8Bom.size());
    }
    while (!bytes.empty()) {
        // A line ends at the next LF; where no LF follows in the rest of the file, at the next
        // bare CR (a last line ended by CR alone, or lines of a file that uses CR only).
        std::size_t lf = bytes.find('\n');
        // With "a\rb\nc\rd" the first line is "a\rb", because an LF still follows; the rest then
        // splits at the CR into "c" and "d".
        std::size_t end = lf != npos ? lf : bytes.find('\r');
        std::string_view text = end == npos ? bytes : bytes.substr(0, end);
        std::string eol;
        if (lf != npos) {
            eol = "\n";
            // One CR moves from the text to the line end. In "a=1\r\r\n" the other stays in the
            // text, so the line is still written back in full.
            if (!text.empty() && text.back() == '\r') {
                text.remove_suffix(1);
                eol = "\r\n";
            }
        } else if (end != npos) {
            eol = "\r";
        }
        // The first line can end in a bare CR only if the file holds no LF at all, so a new line
        // given that ending cannot end up in front of an LF.
        if (newline_.empty() && !eol.empty()) newline_ = eol;
        lines_.push_back(parse(std::string(text), std::move(eol)));
        bytes.remove_prefix(end == npos ? bytes.size() : end + 1);
    }
    if (newline_.empty()) newline_ = "\r\n";
}

ProfileDocument::Line ProfileDocument::parse(std::string text, std::string eol) {
    Line line;
    line.text = std::move(text);
    line.eol = std::move(eol);
    std::string_view content = trimmed(line.text);
    if (content.empty()) {
        line.kind = Kind::Blank;
    } else if (content.front() == ';') {
        line.kind = Kind::Comment;
    } else if (content.front() == '[') {
        std::size_t close = content.find(']');
        line.kind = Kind::Section;
        // For "[abc]" close is 4, so three characters are taken from offset 1. Without a "]" the
        // rest of the line is the name.
        line.name = std::string(trimmed(content.substr(1, close == npos ? npos : close - 1)));
    } else if (std::size_t eq = line.text.find('='); eq != npos) {
        // Offsets are taken in the untrimmed text, because value() and set() apply valueStart to
        // it: " a = 5" gives the name "a" and valueStart 4.
        line.name = std::string(trimmed(std::string_view(line.text).substr(0, eq)));
        // A line such as "=x" has no key to look up, so it is kept as other content.
        line.kind = line.name.empty() ? Kind::Other : Kind::Entry;
        line.valueStart = eq + 1;
    }
    return line;
}

bool ProfileDocument::sameName(std::string_view a, std::string_view b) const {
    a = trimmed(a);
    b = trimmed(b);
    if (isUtf8()) return sameNameIgnoringCase(a, b);
    // Folding maps one byte to one byte, so names of different length cannot match.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAnsi(static_cast<unsigned char>(a[i])) !=
            foldAnsi(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::size_t ProfileDocument::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section && sameName(lines_[i].name, section)) return i;
    }
    return npos;
}

// Expects the index of a header that was found; the result is one past the section's last line,
// which is the line count for the last section.
std::size_t ProfileDocument::sectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
    return i;
}

std::size_t ProfileDocument::findEntry(std::size_t header, std::string_view key) const {
    std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Entry && sameName(lines_[i].name, key)) return i;
    }
    return npos;
}

std::optional<std::string> ProfileDocument::value(std::string_view section,
                                                  std::string_view key) const {
    std::size_t header = findSection(section);
    if (header == npos) return std::nullopt;
    std::size_t entry = findEntry(header, key);
    if (entry == npos) return std::nullopt;
    const Line& line = lines_[entry];
    std::string_view v = trimmed(std::string_view(line.text).substr(line.valueStart));
    // The length check keeps a value of a single quote character from counting as its own closing
    // quote. Only the outer pair goes: ""a"" reads as "a" with its quotes.
    if (v.size() >= 2 && isQuote(v.front()) && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return std::string(v);
}

std::vector<std::string> ProfileDocument::keys(std::string_view section) const {
    std::vector<std::string> names;
    std::size_t header = findSection(section);
    if (header == npos) return names;
    std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Entry) addOnce(names, lines_[i].name);
    }
    return names;
}

std::vector<std::string> ProfileDocument::sections() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        if (line.kind == Kind::Section) addOnce(names, line.name);
    }
    return names;
}

// Compares as the lookups do, so "Key" and a later "KEY" give one name, in the spelling met first.
void ProfileDocument::addOnce(std::vector<std::string>& names, const std::string& name) const {
    for (const std::string& seen : names) {
        if (sameName(seen, name)) return;
    }
    names.push_back(name);
}

// Only the last line can lack a line end; without this, a header appended behind it would run on
// in the same line.
void ProfileDocument::endLastLine() {
    if (!lines_.empty() && lines_.back().eol.empty()) lines_.back().eol = newline_;
}

void ProfileDocument::keepBareCrLineEnds() {
    bool lfFollows = false;
    // Runs backwards so that one flag tells whether an LF occurs further down. If "y\r" stood
    // before a new line ending in LF, the next read would take both as one line.
    for (std::size_t i = lines_.size(); i-- > 0;) {
        if (lfFollows && lines_[i].eol == "\r") lines_[i].eol = "\r\n";
        lfFollows = lfFollows || lines_[i].eol.find('\n') != npos;
    }
}

void ProfileDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    std::string written(value);
    // " x" is written as "\" x\"", and a value already in quotes gets a second pair, since value()
    // strips one pair after trimming.
    bool loses = !value.empty() && (isBlank(value.front()) || isBlank(value.back()));
    bool quoted = value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
    if (loses || quoted) written = "\"" + written + "\"";

    std::size_t header = findSection(section);
    if (header == npos) {
        endLastLine();
        // Sets the new section off with an empty line, unless the file is empty or already ends in
        // a blank line.
        if (!lines_.empty() && lines_.back().kind != Kind::Blank) {
            lines_.push_back(parse("", newline_));
        }
        lines_.push_back(parse("[" + std::string(trimmed(section)) + "]", newline_));
        lines_.push_back(parse(std::string(trimmed(key)) + "=" + written, newline_));
        keepBareCrLineEnds();
        return;
    }

    std::size_t entry = findEntry(header, key);
    if (entry != npos) {
        // Keep the line's own spelling of the key and its spacing around "=".
        Line& line = lines_[entry];
        std::size_t start = line.valueStart;
        while (start < line.text.size() && isBlank(line.text[start])) ++start;
        // Setting 7 on "a = 5" keeps "a = " and replaces the rest, including old quotes and
        // trailing blanks. valueStart stays valid because the text before it is unchanged, and so
        // does the line end.
        line.text = line.text.substr(0, start) + written;
        return;
    }

    // After the section's last entry (or other content), so that comments and blank lines that
    // lead into the next section stay with it.
    std::size_t end = sectionEnd(header);
    // Starts right below the header, which is where the entry goes when the section has no
    // content. With an entry at 1, a comment at 2 and the next header at 3, the new line goes in
    // at 2.
    std::size_t at = header + 1;
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Entry || lines_[i].kind == Kind::Other) at = i + 1;
    }
    // The line before the insertion point may be the file's last, without a line end; the new
    // entry would otherwise be glued to it.
    if (lines_[at - 1].eol.empty()) lines_[at - 1].eol = newline_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  parse(std::string(trimmed(key)) + "=" + written, newline_));
    keepBareCrLineEnds();
}

bool ProfileDocument::removeEntry(std::string_view section, std::string_view key) {
    std::size_t header = findSection(section);
    if (header == npos) return false;
    bool removed = false;
    // Searches again after each erase because the later indexes shift. The header's index stays
    // good, as entries lie behind it, and only the first section of that name is searched.
    for (std::size_t entry; (entry = findEntry(header, key)) != npos;) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(entry));
        removed = true;
    }
    return removed;
}

bool ProfileDocument::removeSection(std::string_view section) {
    bool removed = false;
    // Both ends of the range are worked out before the erase, and the header is looked up afresh
    // each time, so repeated sections of the name go too.
    for (std::size_t header; (header = findSection(section)) != npos;) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd(header)));
        removed = true;
    }
    return removed;
}

// Without a change this equals the constructor's input, which lets changedProfileFile detect by
// comparison that there is nothing to write.
std::string ProfileDocument::bytes() const {
    std::string out = bom_;
    for (const Line& line : lines_) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

}  // namespace os::detail
