#pragma once
// Pairs of date edits whose second date should not lie before the first (Beginn/Ende, Von/Bis):
// the window asks before it takes an end that lies before its beginning.

#include <span>
#include <string_view>

namespace gui {

class Window;

struct DatePair {
    std::string_view begin;     // name of the edit of the first date
    std::string_view end;       // name of the edit of the second date
    std::string_view sentence;  // "Das Vertragsende liegt vor dem Vertragsbeginn."
};

// When both edits hold a date and the end lies before the beginning: asks in a question box
// titled "Hinweis" (No preselected) with the sentence, both dates and "Sollen die Daten trotzdem
// so übernommen werden?". No puts the focus on the end's edit and answers false; Yes, an empty
// date, a missing edit or dates in order answer true.
bool acceptDateOrder(Window& window, const DatePair& pair);
// The pairs in order; false at the first the user does not take.
bool acceptDateOrders(Window& window, std::span<const DatePair> pairs);

}  // namespace gui
