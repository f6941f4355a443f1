#pragma once
// RTF into a QTextDocument.
//
// The reader takes the bytes of an RTF 1.x file as the letters, the word processor window and
// other programs write them (code page 1252 with \'xx and \uN escapes) and builds the document
// with Unicode text, character and paragraph formats, tables and pictures. It never throws and
// never crashes on damaged input: unbalanced braces are tolerated, a truncated file yields the
// text read so far. Only input that is not RTF at all (no "{\rtf" at the start, after leading
// white space) is refused.
//
// Headers and footers (\header, \footer and their variants) are skipped: a QTextDocument has
// no page regions, and the word processor window edits the body of a letter only. Footnotes,
// comments and index entries are skipped as well; of a field the result is shown (a HYPERLINK
// field becomes a link). A cell as wide as several cells of other rows spans their columns;
// cells merged by \clmgf/\clmrg or \clvmgf/\clvmrg stay separate cells. Pictures in PNG, JPEG and
// device-independent bitmaps are shown; other kinds (metafiles) show as a grey box with a cross and
// keep their bytes for the writer.
//
// Paragraph formatting is read as the word processors use it: it stays in force across
// paragraphs until \pard, and a closing brace restores what was in force at its opening brace.
// Lists come from \pn (and from \ls with the marker text in \listtext telling numbers from
// bullets).
//
// Lengths in the document (margins, indents, tab stops, column widths, picture sizes) are
// pixels at 96 per inch, the unit QTextDocument lays out in: one pixel is 15 twips. Font sizes
// are points. Arial, Times New Roman and Courier New keep their names in the formats, with the
// installed Liberation fonts as the next family to use.

#include <cstddef>
#include <string>
#include <string_view>

class QTextDocument;

namespace os {
class Folder;
}

namespace rtf {

// Replaces the content of `into` with the document read from `rtfBytes`. Returns false and
// sets *error (when given) to a German message if the input is not RTF; `into` is then left
// empty. Returns true for any input that starts like RTF, however damaged the rest is.
bool readRtf(std::string_view rtfBytes, QTextDocument& into, std::string* error = nullptr);

// The largest RTF file read: far beyond any letter with its pictures.
inline constexpr std::size_t kLargestRtfFile = std::size_t{256} << 20;

// Reads the document `name` of the folder held open, a regular file of one name opened without
// following a link or waiting (os::Folder::readAll), and then as readRtf. A file that cannot be
// read (missing, planted, larger than kLargestRtfFile) returns false with the German words in
// *error.
bool readRtfFile(const os::Folder& folder, std::string_view name, QTextDocument& into,
                 std::string* error = nullptr);
// The same for the file at `path` (UTF-8), its folder found as every file act by path finds it
// (os::fileAt): a folder of the office held for the run as it is held, one below it without
// following a link, one outside the office as the system names it.
bool readRtfFile(const std::string& path, QTextDocument& into, std::string* error = nullptr);

// True if the bytes start like RTF ("{\rtf" after optional white space).
bool looksLikeRtf(std::string_view bytes);

// Paper and margins in twips. readRtf keeps those of the file in the document (or A4 with
// 2.5 cm margins and 2 cm at the bottom when the file gives none); writeRtf writes them.
struct PageSetup {
    int paperWidth = 11906;
    int paperHeight = 16838;
    int marginLeft = 1417;
    int marginRight = 1417;
    int marginTop = 1417;
    int marginBottom = 1134;
    bool operator==(const PageSetup&) const = default;
};

PageSetup pageSetup(const QTextDocument& doc);
void setPageSetup(QTextDocument& doc, const PageSetup& setup);

}  // namespace rtf
