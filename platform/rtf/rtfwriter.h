#pragma once
// A QTextDocument as RTF.
//
// The output is plain 7-bit text in code page 1252 terms: characters of 1252 beyond ASCII as
// \'xx, others as \uN with a '?' fallback; no line is longer than 250 characters, and lines
// break only between control words or after a space, never inside a word of the text (a
// placeholder of a template stays whole). The writer writes only what its reader reads back,
// so that reading its output and writing again gives the same bytes.
//
// Written are: the font table (the document's default font first, as \f0), the colour table,
// paper and margins (rtf::pageSetup), character formats (font, size, bold, italic, underline,
// strike-through, colour, background, super- and subscript), paragraph formats (alignment,
// indents, spacing, line spacing, tab stops, page breaks), lists as \pn with the marker in
// \pntext, tables with column widths and borders, hyperlinks as HYPERLINK fields and pictures.
// A picture read from a file goes back in its own format and bytes (a metafile stays a
// metafile); any other image resource of the document is written as \pngblip.

#include <string>
#include <string_view>

class QTextDocument;

namespace os {
class Folder;
}

namespace rtf {

// The whole document as RTF bytes.
std::string writeRtf(const QTextDocument& doc);

// Writes writeRtf(doc) as the document `name` of the folder held open (os::Folder::writeOwn):
// fresh under a scratch name and put in place only when complete; whatever else stands at the
// name (a link, a FIFO, a folder) is set aside and told, never written through. Returns false
// with a German message in *error if that fails.
bool writeRtfFile(const QTextDocument& doc, const os::Folder& folder, std::string_view name,
                  std::string* error = nullptr);
// The same for the file at `path` (UTF-8), its folder found as every file act by path finds it
// (os::fileAt): a folder of the office held for the run as it is held, one below it without
// following a link, one outside the office as the system names it.
bool writeRtfFile(const QTextDocument& doc, const std::string& path, std::string* error = nullptr);

}  // namespace rtf
