#pragma once
// A broker settlement as the bookkeeper knows it: "Provisionsabrechnung Nr. 1 für Vermittler V100
// vom 16.12.2026", the words of its printout and cover letter; its id (AbrechID) is the program's
// own and means nothing to anyone.

#include <cstdint>
#include <string>

#include "platform/runtime/date.h"

namespace prov {

// The title of a settlement of that number (AbrNummer), broker and date.
std::string settlementTitle(std::int64_t number, const std::string& broker, rt::Date date);

// The title of the settlement of that id in TabProA.dbf of the data folder; where it cannot be
// read (the table held, the row gone), "die Provisionsabrechnung mit der Abrechnungs-ID N".
std::string settlementNamed(const std::string& dataFolder, std::int64_t id);

}  // namespace prov
