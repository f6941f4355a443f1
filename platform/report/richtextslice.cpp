// Laying out the part of a rich-text document that fits a box, for letters across pages.
#include "platform/report/richtextslice.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "platform/report/units.h"

namespace report {

namespace {

// A paint device of exactly 96 units per inch, so that the layout never takes the screen's.
QPaintDevice* layoutDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = int(std::lround(kRichTextUnitsPerInch / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

}  // namespace

int richTextLength(const QTextDocument& document) {
    return std::max(0, document.characterCount() - 1);
}

RichTextSlice sliceRichText(const QTextDocument& source, int firstChar, int width, int height) {
    RichTextSlice slice;
    const int length = richTextLength(source);
    firstChar = std::clamp(firstChar, 0, length);
    slice.firstChar = firstChar;
    slice.lastChar = firstChar - 1;
    slice.scale = double(kUnitsPerInch) / kRichTextUnitsPerInch;
    if (firstChar >= length || width <= 0 || height <= 0) return slice;

    std::shared_ptr<QTextDocument> doc(source.clone());
    doc->documentLayout()->setPaintDevice(layoutDevice());
    if (firstChar > 0) {
        const bool midParagraph = source.findBlock(firstChar).position() != firstChar;
        QTextCursor cut(doc.get());
        cut.setPosition(firstChar, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
        if (midParagraph) {
            // The rest of a paragraph continues it: no first-line indent, no space above.
            QTextCursor first(doc.get());
            QTextBlockFormat f = first.blockFormat();
            f.setTextIndent(0);
            f.setTopMargin(0);
            first.setBlockFormat(f);
        }
    }
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    root.setMargin(0);
    root.setPadding(0);
    doc->rootFrame()->setFrameFormat(root);
    doc->setDocumentMargin(0);
    const double boxWidth = width / slice.scale;
    const double boxHeight = height / slice.scale;
    doc->setPageSize(QSizeF(boxWidth, boxHeight));

    // The last character whose line lies wholly on the first page of the layout.
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    int last = -1;
    bool done = false;
    for (QTextBlock block = doc->begin(); block.isValid() && !done; block = block.next()) {
        const QTextLayout* lines = block.layout();
        const double blockTop = layout->blockBoundingRect(block).top();
        const int count = lines ? lines->lineCount() : 0;
        for (int i = 0; i < count; ++i) {
            const QTextLine line = lines->lineAt(i);
            const bool fits = blockTop + line.y() + line.height() <= boxHeight + 0.01;
            if (!fits && last >= 0) {
                done = true;
                break;
            }
            last = (i == count - 1) ? block.position() + block.length() - 1
                                    : block.position() + line.textStart() + line.textLength() - 1;
            if (!fits) {  // the first line alone is taller than the box
                done = true;
                break;
            }
        }
        if (count == 0) last = block.position() + block.length() - 1;
    }
    const int docLength = richTextLength(*doc);
    last = std::min(last, docLength);
    if (last < 0) return slice;

    QTextCursor placed(doc.get());
    placed.setPosition(std::min(last + 1, docLength), QTextCursor::KeepAnchor);
    slice.placedText = placed.selection().toPlainText();
    slice.lastChar = std::min(firstChar + last, length - 1);
    slice.document = std::move(doc);
    return slice;
}

}  // namespace report
