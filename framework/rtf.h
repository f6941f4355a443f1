#pragma once
// RTF: the report kit's rich-text object — an RTF document loaded to be laid out and drawn,
// page by page, into boxes of the printer device (RPPRINTER::DRAWRTF, _DRAWRTF, and the RTF
// print report).
//
// Characters are counted from 1; a paragraph end counts as one character. DrawText places what
// fits into its box from a start character and remembers the last character placed, so that
// the next page starts with the one after it.

#include <QString>

#include <memory>
#include <string>
#include <string_view>

class QTextDocument;

namespace fw {

class RPPRINTER;

// Reads the RTF document at path (native, as the disk spells it) through its folder, reached as
// the table engine reaches a table's (framework/officefolder.h): a regular file of one name,
// never a link followed or a FIFO waited on. False (error says why in German) when it cannot be
// read or is no RTF; into is empty then.
bool readRtfDocument(const std::string& path, QTextDocument& into, std::string* error = nullptr);
// Writes the document to path through its folder: written fresh and put in place whole, whatever
// else stands at the name set aside and named (rtf::writeRtfFile). False (error says why).
bool writeRtfDocument(const QTextDocument& doc, const std::string& path,
                      std::string* error = nullptr);

class RTF {
public:
    RTF();
    ~RTF();
    RTF(const RTF&) = delete;
    RTF& operator=(const RTF&) = delete;

    // False when the file cannot be read or is not RTF; Error() says why. Paths may be in the
    // stored form.
    bool LoadRTFFromFile(const std::string& fileName);
    bool LoadRTFFromString(std::string_view rtfText);

    // Lays out the text from character `start` into the box at (row, column), height × width
    // device units, on the device's current output, and draws it there when `draw` is true.
    // Answers whether anything was placed.
    bool DrawText(RPPRINTER& device, int row, int column, int height, int width, long start = 1,
                  bool draw = true);
    // The last character placed by the last DrawText (0: none).
    long LastChar() const { return last_; }
    long TextLength() const;
    // The text placed by the last DrawText.
    const QString& PlacedText() const { return placed_; }
    void Destroy();

    bool IsLoaded() const { return doc_ != nullptr; }
    const std::string& Error() const { return error_; }
    const QTextDocument* document() const { return doc_.get(); }

private:
    std::unique_ptr<QTextDocument> doc_;
    long last_ = 0;
    QString placed_;
    std::string error_;
};

}  // namespace fw
