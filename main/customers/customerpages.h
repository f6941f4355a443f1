#pragma once
// What the customer window asks of its pages beyond methods without arguments (which it runs by
// name): the calendar's two dates, and the filter count of the address page. A page that offers
// them derives from these interfaces; the window looks for them on the page in front and leaves
// a page without them alone.

#include <optional>
#include <string>

#include "platform/gui/window.h"
#include "platform/runtime/value.h"

namespace customers {

class AddressDatesTarget {
public:
    virtual ~AddressDatesTarget() = default;
    // The calendar entered an appointment / a resubmission for the customer with that number.
    virtual void ADRESSTERMINEINTRAGEN(const rt::Value& date, const rt::Value& number) = 0;
    virtual void ADRESSWVEINTRAGEN(const rt::Value& date, const rt::Value& number) = 0;
};

class FilterCounter {
public:
    virtual ~FilterCounter() = default;
    // The number of records in the page's current filter, counted when asked.
    virtual int NFILTERS() = 0;
};

// A page that prints what a print choice names (the address page).
class ChoicePrinter {
public:
    virtual ~ChoicePrinter() = default;
    // choice: the print choice's array; mode: 1 print, 2 preview.
    virtual void DATENSATZDRUCKEN(const rt::Value& choice, int mode) = 0;
};

// A page that writes the letter to the customer in front (the address page).
class LetterWriter {
public:
    virtual ~LetterWriter() = default;
    // textBlock: the stored path of a text template, or empty. The filled letter's path, or
    // nothing when none was written (the page has told the user why).
    virtual std::optional<std::string> DATEITEXTVERARBEITUNG(const std::string& textBlock) = 0;
};

// The filter count of a page, 0 for a page without one.
inline int filterCount(gui::Window* page) {
    auto* counter = dynamic_cast<FilterCounter*>(page);
    return counter != nullptr ? counter->NFILTERS() : 0;
}

}  // namespace customers
