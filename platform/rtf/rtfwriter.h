#pragma once
// A QTextDocument as RTF.
//
// The output is plain 7-bit text in code page 1252 terms: characters of 1252 beyond ASCII as
// \'xx, others as \uN with a '?' fallback; no line is longer than about 250 characters. The
// writer writes only what its reader reads back, so that reading its output and writing again
// gives the same bytes.

#include <string>

class QTextDocument;

namespace rtf {

// The whole document as RTF bytes.
std::string writeRtf(const QTextDocument& doc);

// Writes writeRtf(doc) to `path` (UTF-8) through a temporary file that replaces the target
// only when complete. Returns false with a German message in *error if that fails.
bool writeRtfFile(const QTextDocument& doc, const std::string& path, std::string* error = nullptr);

}  // namespace rtf
