#pragma once
// Dates a window asks about before it takes them: pairs of date edits whose second date should
// not lie before the first (Beginn/Ende, Von/Bis), and dates that should not lie after today
// (a payment received, a voucher's date), where a year typed one too high is the usual slip.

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

struct PastDate {
    std::string_view edit;  // name of the date edit
    std::string_view what;  // "Das Datum des Zahlungseingangs"
};

// When the user typed a date after today (rt::today()) into the edit: asks in a question box
// titled "Hinweis" (No preselected) "<what> 05.01.2027 liegt in der Zukunft (heute ist der
// 14.12.2026).", "Soll das Datum trotzdem so übernommen werden?". No puts the focus on the edit
// and answers false; Yes, a date the program showed and the user left alone, an empty date or
// a missing edit answer true.
bool acceptPastDate(Window& window, const PastDate& date);
// The dates in order; false at the first the user does not take.
bool acceptPastDates(Window& window, std::span<const PastDate> dates);

}  // namespace gui
