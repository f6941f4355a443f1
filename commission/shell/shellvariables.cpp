// The program folder, the data folder below it and the allocation tolerance, kept program-wide.

#include "commission/shell/shellvariables.h"

#include "platform/os/paths.h"
#include "framework/officefolders.h"

namespace prov {

double BUCHUNGSDIFFERENZ = 0;

namespace {

std::string& folder() {
    static std::string value;
    return value;
}

}  // namespace

const std::string& programFolder() {
    return folder();
}

void setProgramFolder(std::string value) {
    if (!value.empty() && value.back() != '/') value.push_back('/');
    folder() = std::move(value);
}

std::string dataFolder() {
    return fw::officePartPath(folder(), fw::OfficePart::Commission);
}

std::string dataFile(std::string_view name) {
    return os::joinPath(dataFolder(), name);
}

std::string programFile(std::string_view name) {
    return os::joinPath(folder(), name);
}

void resetShellVariables() {
    BUCHUNGSDIFFERENZ = 0;
    folder().clear();
}

}  // namespace prov
