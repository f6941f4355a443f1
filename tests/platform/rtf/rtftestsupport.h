#pragma once
// Helpers of the RTF tests: reading a snippet, and a text picture of a document that shows
// every format the reader and writer deal with, for comparing documents and for messages.

#include <QTextDocument>

#include <memory>
#include <string>
#include <string_view>

namespace rtf::test {

// Reads the snippet; a snippet that is not RTF fails the test.
std::unique_ptr<QTextDocument> read(std::string_view rtf);

// One line per block (with its paragraph formats) and per run of text (with its character
// formats); tables, cells, lists and pictures included. Two documents the writer cannot tell
// apart give the same text.
std::string dump(const QTextDocument& doc);

// The text of every block (table cells included) as it stands, blocks separated by '\n'.
std::string text(const QTextDocument& doc);

}  // namespace rtf::test
