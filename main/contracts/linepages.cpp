// Which line pages the contract dialog shows for a line, and the registry that makes them by name.
#include "main/contracts/linepages.h"

#include <map>
#include <memory>

#include "platform/runtime/strings.h"

namespace contracts {

namespace {

// A line name to match and its pages from left to right. Slots a row does not fill keep the empty
// class name, which LinePageSlot::empty() reports as no page.
struct LineRow {
    const char* line;
    std::array<LinePageSlot, 3> pages;
};

// Shared by the "Glas" row, the household case in linePagesFor and glassPage(), so class and
// caption stay the same in all three.
constexpr LinePageSlot kGlass{"DLGGLAS", "  Glasversicherung "};

// Tested in this order; the first row whose line the contract's line begins with wins.
const LineRow kLines[] = {
    {"Bausparen", {{{"DLGBAUSP", "  Bausparen  "}}}},
    {"Berufsunfähigkeit", {{{"DLGBUSELB", "  Daten zu Berufsunfähigkeit  "}}}},
    {"Fonds", {{{"DLGFONDS", "  Daten zu Fonds  "}}}},
    {"Hausrat", {{{"DLGHAUSRAT", "  Hausratdaten  "}}}},
    {"Glas", {{kGlass}}},
    {"Haftpflicht", {{{"DLGPHV", "  Haftpflichtdaten  "}}}},
    {"Kranken-PKV", {{{"DLGKRANKEN", "  Krankendaten  "}}}},
    {"Kraftfahrt",
     {{{"DLGKFZ", "  KFZ-Daten I "},
       {"DLGKFZ2", " KFZ-Daten II "},
       {"DLGKFZ3", " Haftpflicht/Fahrzeug/Insassenunfall "}}}},
    {"Leben", {{{"DLGLEBEN", "  Daten zu Leben  "}}}},
    {"Rente-privat", {{{"DLGLEBEN", "  Daten zu Rente-privat  "}}}},
    {"Rente-gesetzlich", {{{"DLGRENTEG", "  Daten zu Rente-gesetzlich  "}}}},
    {"Rechtsschutz", {{{"DLGRS", "  Rechtsschutz  "}}}},
    {"Unfall", {{{"DLGUNFALL", "  Unfall  "}}}},
    {"Wohngebäude", {{{"DLGWOHN", "  Wohngebäude  "}}}},
    {"technische Vers.", {{{"DLGTMV", " Maschinenversicherung "}}}},
};

// The map is created on first use, so pages can register from static initialisers in other source
// files, whatever order those run in.
std::map<std::string, LinePageFactory>& registry() {
    static std::map<std::string, LinePageFactory> factories;
    return factories;
}

}  // namespace

void registerLinePage(std::string_view className, LinePageFactory factory) {
    const std::string key = rt::upper(className);
    if (factory) {
        registry()[key] = std::move(factory);
    } else {
        // Erasing a name that was never registered does nothing.
        registry().erase(key);
    }
}

bool isLinePageRegistered(std::string_view className) {
    return registry().count(rt::upper(className)) > 0;
}

gui::Window* createLinePage(std::string_view className, const LinePageContext& context) {
    const auto it = registry().find(rt::upper(className));
    if (it == registry().end()) return nullptr;
    // The stored factory can be called unchecked, because registerLinePage never keeps an empty
    // one.
    return it->second(context);
}

std::array<LinePageSlot, 3> linePagesFor(std::string_view line, bool glass) {
    for (const LineRow& row : kLines) {
        if (!rt::equalsPrefix(line, row.line)) continue;
        std::array<LinePageSlot, 3> pages = row.pages;
        // Works on the copy, so the table stays as it is. "Hausrat" with glass gives DLGHAUSRAT,
        // DLGGLAS and an empty third slot.
        if (std::string_view(row.line) == "Hausrat" && glass) pages[1] = kGlass;
        return pages;
    }
    // An unknown line gets three empty slots.
    return {};
}

LinePageSlot glassPage() {
    return kGlass;
}

bool hasLinePages(std::string_view line) {
    // Stricter than linePagesFor: the whole name must match once trailing blanks are gone. "Leben
    // " is found, while "Leben" followed by other words is not, although linePagesFor would give
    // it pages.
    const std::string trimmed = rt::rtrim(line);
    for (const LineRow& row : kLines)
        if (trimmed == row.line) return true;
    return false;
}

}  // namespace contracts
