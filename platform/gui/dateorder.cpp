// The questions before a window takes an end date that lies before its beginning, or a date
// after today where only a past one can be meant.
#include "platform/gui/dateorder.h"

#include <string>

#include "platform/gui/control.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/window.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"

namespace gui {

// Compares what the two edits show at the moment of the call, so an entry not yet written to a
// record counts.
bool acceptDateOrder(Window& window, const DatePair& pair) {
    Control* begin = window.control(pair.begin);
    Control* end = window.control(pair.end);
    if (begin == nullptr || end == nullptr) return true;
    const rt::Date from = rt::ctod(begin->text());
    const rt::Date to = rt::ctod(end->text());
    // Only an end strictly before the beginning asks: 01.03.2026 to 01.03.2026 passes, 01.03.2026
    // to 28.02.2026 does not.
    if (from.isEmpty() || to.isEmpty() || !(to < from)) return true;
    const std::string text = std::string(pair.sentence) + "\r\n(" + rt::dtoc(from) + " bis " +
                             rt::dtoc(to) + ")\r\nSollen die Daten trotzdem so übernommen werden?";
    if (questionBoxNo(&window, "Hinweis", text) == BoxAnswer::Yes) return true;
    end->setFocus();
    return false;
}

bool acceptDateOrders(Window& window, std::span<const DatePair> pairs) {
    // Stopping at the first No leaves the focus on that pair's end edit. A Yes is not remembered,
    // so a later call asks about the same pair again.
    for (const DatePair& pair : pairs)
        if (!acceptDateOrder(window, pair)) return false;
    return true;
}

bool acceptPastDate(Window& window, const PastDate& date) {
    Control* edit = window.control(date.edit);
    // Must run while the edit still counts as changed: DataWindow::writeControl clears that mark
    // after a successful write, and a future date would then pass without a question.
    if (edit == nullptr || !edit->valueChanged()) return true;
    const rt::Date typed = rt::ctod(edit->text());
    // Read once, so that the comparison and the text of the box name the same day.
    const rt::Date today = rt::today();
    if (typed.isEmpty() || !(today < typed)) return true;
    const std::string text = std::string(date.what) + " " + rt::dtoc(typed) +
                             " liegt in der Zukunft (heute ist der " + rt::dtoc(today) +
                             ").\r\nSoll das Datum trotzdem so übernommen werden?";
    if (questionBoxNo(&window, "Hinweis", text) == BoxAnswer::Yes) return true;
    edit->setFocus();
    return false;
}

bool acceptPastDates(Window& window, std::span<const PastDate> dates) {
    for (const PastDate& date : dates)
        if (!acceptPastDate(window, date)) return false;
    return true;
}

}  // namespace gui
