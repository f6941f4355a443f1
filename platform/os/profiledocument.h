#pragma once
// The text of one INI file, as the profile functions read and change it.
//
// Rules (those of the profile functions of the system the data comes from):
//  - A line ends at LF (CR LF); where no LF follows in the rest of the file, a bare CR ends it.
//  - A line "[name]" begins a section; the name is what stands between "[" and the first "]"
//    (or the end of the line), without surrounding blanks. Lines before the first section
//    belong to none.
//  - A line "key=value" is an entry; key and value lose the blanks, tabs and CRs around them, and a
//    value enclosed in one pair of matching quotes (" or ') loses that pair.
//  - Lines beginning with ";" are comments; blank lines and lines without "=" are kept but are
//    no entries.
//  - Section and key names are compared ignoring case. When a name occurs more than once, the
//    first one counts: the first section of a name is the section, the first entry of a key in
//    it is the entry.
//
// Changes touch only the lines they concern; every other line (comments, blank lines, the
// bytes of other entries, each line's own CR LF, LF or CR) stays as it was. New lines take the
// line end of the file's first line (CR LF for a new file); a bare CR that a new line with LF
// comes to follow becomes CR LF, so that it still ends its line.
//
// The document works on the bytes of the file; names and values passed in and out are in the
// file's encoding: Windows-1252, or UTF-8 when the bytes begin with a UTF-8 byte order mark
// (profilefile.h gives every Unicode file that form).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os::detail {

class ProfileDocument {
public:
    explicit ProfileDocument(std::string_view bytes);

    // True when the file began with a UTF-8 byte order mark (and holds UTF-8).
    bool isUtf8() const { return !bom_.empty(); }

    // The value of the entry, trimmed and unquoted; nothing when section or entry is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // The key names of the section in file order, each once; empty for a missing section.
    std::vector<std::string> keys(std::string_view section) const;
    // The section names in file order, each once.
    std::vector<std::string> sections() const;

    // Sets the first matching entry to value, or adds the entry at the end of its section, or
    // appends the section with the entry at the end of the file. A value that would lose
    // characters on reading (blanks at its ends, a pair of quotes around it) is written inside
    // double quotes, so that reading gives back exactly what was written. The caller makes sure
    // that names and value hold no line break and no NUL, and that the key holds no "=".
    void set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every entry of the key from the section; returns whether anything was removed.
    bool removeEntry(std::string_view section, std::string_view key);
    // Removes every section of this name with all its lines; returns whether one was found.
    bool removeSection(std::string_view section);

    std::string bytes() const;

private:
    enum class Kind { Blank, Comment, Section, Entry, Other };
    struct Line {
        std::string text;  // without line end
        std::string eol;   // "\r\n", "\n", "\r" (no LF follows) or "" (last line without one)
        Kind kind = Kind::Other;
        std::string name;            // section name or key, trimmed
        std::size_t valueStart = 0;  // entry: offset just behind "="
    };

    static Line parse(std::string text, std::string eol);
    bool sameName(std::string_view a, std::string_view b) const;
    void addOnce(std::vector<std::string>& names, const std::string& name) const;
    // Index of the first header of the section, or npos; and the end of its lines.
    std::size_t findSection(std::string_view section) const;
    std::size_t sectionEnd(std::size_t header) const;
    std::size_t findEntry(std::size_t header, std::string_view key) const;
    void endLastLine();
    // Turns a bare CR line end that an LF now follows into CR LF.
    void keepBareCrLineEnds();

    std::string bom_;
    std::string newline_;
    std::vector<Line> lines_;
};

}  // namespace os::detail
