#pragma once
// Registers the broker agreements (DTASTAMMVERMITTLER) and the commission scheme
// (DTAPROVSCHEMA) by name; the program calls it once at start.

#include <functional>
#include <string>

namespace prov {

void registerSchemeServices();
// With the program folder asked at each opening (tests give their scratch folder).
void registerSchemeServices(std::function<std::string()> programFolder);

}  // namespace prov
