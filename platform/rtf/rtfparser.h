#pragma once
// RTF bytes to the reader's model (rtfmodel.h).

#include <string_view>

#include "platform/rtf/rtfmodel.h"

namespace rtf::detail {

// Reads everything from the first '{' on. Never throws and never fails: damaged input gives
// the paragraphs read up to the damage (unknown words are ignored, missing closing braces are
// taken as given at the end, text after the closing brace of the document is ignored).
Model parseRtf(std::string_view bytes);

}  // namespace rtf::detail
