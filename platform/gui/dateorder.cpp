// The question before a window takes an end date that lies before its beginning.
#include "platform/gui/dateorder.h"

#include <string>

#include "platform/gui/control.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/window.h"
#include "platform/runtime/date.h"

namespace gui {

bool acceptDateOrder(Window& window, const DatePair& pair) {
    Control* begin = window.control(pair.begin);
    Control* end = window.control(pair.end);
    if (begin == nullptr || end == nullptr) return true;
    const rt::Date from = rt::ctod(begin->text());
    const rt::Date to = rt::ctod(end->text());
    if (from.isEmpty() || to.isEmpty() || !(to < from)) return true;
    const std::string text = std::string(pair.sentence) + "\r\n(" + rt::dtoc(from) + " bis " +
                             rt::dtoc(to) + ")\r\nSollen die Daten trotzdem so übernommen werden?";
    if (questionBoxNo(&window, "Hinweis", text) == BoxAnswer::Yes) return true;
    end->setFocus();
    return false;
}

bool acceptDateOrders(Window& window, std::span<const DatePair> pairs) {
    for (const DatePair& pair : pairs)
        if (!acceptDateOrder(window, pair)) return false;
    return true;
}

}  // namespace gui
