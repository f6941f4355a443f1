#pragma once
// Page-wise layout of a rich-text document: the part of it, from a given character on, that
// fits into a box. A letter printed over several pages is drawn slice by slice, each slice
// starting with the character after the last one the previous slice placed.
//
// Documents measure lengths in pixels at 96 per inch (as the RTF reader makes them); a slice
// is laid out in those units on a layout device of its own (never the screen's), and drawn
// scaled to device units.

#include <QString>

#include <memory>

class QTextDocument;

namespace report {

// Layout units per inch of rich-text documents.
inline constexpr int kRichTextUnitsPerInch = 96;

struct RichTextSlice {
    // The part of the document from firstChar on, laid out for the box (page 1 of it is what
    // the box shows); null when the document has nothing from firstChar on.
    std::shared_ptr<QTextDocument> document;
    int firstChar = 0;  // 0-based, in the source document
    // 0-based index in the source of the last character placed in the box (a paragraph end
    // counts as a character); firstChar - 1 when nothing was placed.
    int lastChar = -1;
    QString placedText;  // the placed characters as plain text, paragraphs separated by '\n'
    double scale = 1.0;  // device units per layout unit
};

// Number of characters of a document, paragraph ends between paragraphs included.
int richTextLength(const QTextDocument& document);

// Lays out the characters of `source` from `firstChar` (0-based) into a box of width × height
// device units. A box too small for even the first line still takes that line (drawn cut off)
// so that paging always makes progress.
RichTextSlice sliceRichText(const QTextDocument& source, int firstChar, int width, int height);

}  // namespace report
