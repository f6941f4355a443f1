#pragma once
// PRINTSETPAGE of every report drawn on RPPRINTER: one pagination for pages passed over and
// pages drawn.

#include <functional>

namespace fw {

class PageCallbacks;
class RPPRINTER;

// Where a report stands and how it goes back to its start, for runToPage.
struct PageWalk {
    // The pages the report has laid out since its start (drawn or not).
    long laidOut = 0;
    // Back to the state before the first page with every state of a run cleared.
    std::function<void()> restart;
    // Whether data is left to lay out (always, when left out: the body says when it ends).
    std::function<bool()> more = {};
    // Before each page passed over.
    std::function<void()> beforePage = {};
    // The data ran out before the wanted page.
    std::function<void()> ranOut = {};
};

// A page at or before the ones laid out starts again from page 1; a later one is reached by
// running through the pages between (cursor at 0, 0, header and body with the draw flag false)
// until the body says the document ended or no data is left. Returns the page reached: the
// wanted one, or the last page of a shorter document.
long runToPage(RPPRINTER& device, PageCallbacks& report, long wanted, const PageWalk& walk);

}  // namespace fw
