// The "Druck: 12. Dezember 2026" date line of every printout.
#include "framework/printdate.h"

#include "platform/runtime/clock.h"

namespace fw {

std::string printDateText(rt::Date date) {
    return "Druck: " + std::to_string(date.day()) + ". " + rt::cmonth(date) + " " +
           std::to_string(date.year());
}

std::string printDateText() {
    return printDateText(rt::clock().today());
}

}  // namespace fw
