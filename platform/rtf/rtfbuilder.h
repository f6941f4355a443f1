#pragma once
// The reader's model (rtfmodel.h) into a QTextDocument.

#include "platform/rtf/rtfmodel.h"

class QTextDocument;

namespace rtf::detail {

// Replaces the content of `doc` with the model: text, formats, lists, tables and pictures
// (held as image resources of the document). Pictures Qt cannot show become a grey box with a
// cross at the picture's size; their bytes stay in the image format for the writer.
void buildDocument(const Model& model, QTextDocument& doc);

}  // namespace rtf::detail
