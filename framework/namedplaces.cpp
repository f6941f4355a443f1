// The one decision what a name from a file of the office leads to, and the question about it.
#include "framework/namedplaces.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "framework/confirmedplaces.h"
#include "platform/folder/diskpath.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace fw {

namespace {

std::string placeWithoutSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The path below the folder ("" for the folder itself); nothing when it does not lie there.
std::optional<std::string> belowFolder(const std::string& path, const std::string& folder) {
    if (folder.empty()) return std::nullopt;
    if (path == folder) return std::string();
    if (folder == "/") return path.substr(1);
    if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
        path[folder.size()] == '/')
        return path.substr(folder.size() + 1);
    return std::nullopt;
}

// A folder of the office, as the start holds it and as the system finds it.
struct OfficeRoot {
    std::string held;
    std::string real;
};

std::vector<OfficeRoot> officeRoots(const OfficeFolders& office) {
    std::vector<OfficeRoot> roots;
    for (const std::string& folder : office.roots()) {
        // As the system finds it, links followed; nothing when it cannot tell.
        char real[PATH_MAX];
        const bool found = ::realpath(folder.c_str(), real) != nullptr;
        roots.push_back(
            {placeWithoutSlash(folder), found ? placeWithoutSlash(real) : std::string()});
    }
    return roots;
}

// The steps of the path after "." steps and empty ones are taken out and each ".." took back
// the step before it; nothing when a ".." finds no step of its own to take back (it would leave
// the folder the steps are read in).
std::optional<std::vector<std::string>> plainSteps(std::string_view path) {
    std::vector<std::string> steps;
    for (std::string& part : os::pathParts(path)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (steps.empty()) return std::nullopt;
            steps.pop_back();
            continue;
        }
        steps.push_back(std::move(part));
    }
    return steps;
}

std::string placeJoined(std::string folder, const std::vector<std::string>& steps) {
    for (const std::string& step : steps) folder = os::joinOnDisk(folder, step);
    return folder;
}

NamedPlace refusedPlace(std::string why) {
    NamedPlace place;
    place.where = NamedPlace::Where::Refused;
    place.why = std::move(why);
    return place;
}

NamedPlace insidePlace(const OfficeFolders& office, std::string path) {
    NamedPlace place;
    place.where = NamedPlace::Where::Inside;
    if (const std::optional<std::string> below = belowFolder(path, placeWithoutSlash(office.texts));
        below && !below->empty())
        place.inTexts = *below;
    place.path = std::move(path);
    return place;
}

// An absolute name: ".." only where it takes back a step written below one of the office's
// folders, so that it never leaves the office nor moves about outside it.
NamedPlace absolutePlace(const std::string& native, const std::string& shown,
                         const OfficeFolders& office) {
    const std::vector<OfficeRoot> roots = officeRoots(office);
    const std::vector<std::string> parts = os::pathParts(native);
    std::vector<std::string> steps;
    for (const std::string& part : parts) {
        if (part.empty() || part == ".") continue;
        if (part != "..") {
            steps.push_back(part);
            continue;
        }
        const std::string here = placeJoined("/", steps);
        const std::string above = placeJoined(
            "/", std::vector<std::string>(steps.begin(), steps.end() - (steps.empty() ? 0 : 1)));
        bool stays = false;
        for (const OfficeRoot& root : roots)
            for (const std::string& form : {root.held, root.real}) {
                const std::optional<std::string> from = belowFolder(here, form);
                stays = stays || (from && !from->empty() && belowFolder(above, form));
            }
        if (!stays)
            return refusedPlace(
                "Der Name „" + shown +
                "“ führt mit „..“ aus den Ordnern dieses Büros hinaus oder außerhalb "
                "von ihnen umher; er wird nicht verwendet.");
        steps.pop_back();
    }
    const std::string path = placeJoined("/", steps);
    for (const OfficeRoot& root : roots) {
        if (belowFolder(path, root.held)) return insidePlace(office, path);
    }
    // Below a folder of the office as the system finds it (the office reached through a link):
    // the same place below the folder as held.
    for (const OfficeRoot& root : roots) {
        if (const std::optional<std::string> below = belowFolder(path, root.real))
            return insidePlace(office,
                               below->empty() ? root.held : os::joinOnDisk(root.held, *below));
    }
    NamedPlace place;
    place.where = NamedPlace::Where::Outside;
    place.path = path;
    return place;
}

ConfirmedFor confirmedFor(NameUse use) {
    return use == NameUse::Folder ? ConfirmedFor::DataFolders : ConfirmedFor::Documents;
}

std::string inQuotes(std::string_view text) {
    return "„" + std::string(text) + "“";
}

gui::MessageBoxRequest placeQuestion(const NameRequest& request, const std::string& path) {
    gui::MessageBoxRequest box;
    box.kind = gui::BoxKind::Question;
    box.buttons = gui::BoxButtons::YesNo;
    box.defaultButton = gui::BoxAnswer::No;
    const std::string source = request.source.empty() ? std::string("Eine Datei dieses Büros")
                                                      : std::string(request.source);
    switch (request.use) {
        case NameUse::Folder:
            box.title = "Ordner außerhalb des Büros";
            box.text = source + " nennt den Ordner\r\n\r\n" + inQuotes(path) +
                       "\r\n\r\nEr liegt außerhalb der Ordner dieses Büros und wurde an diesem "
                       "Arbeitsplatz noch nicht bestätigt.\r\n\r\nSoll in diesem Ordner "
                       "gearbeitet werden?\r\n\r\nBei „Nein“ wird dort nichts gelesen oder "
                       "geschrieben.";
            break;
        case NameUse::Document:
            box.title = "Datei außerhalb des Büros";
            box.text = source + " nennt die Datei\r\n\r\n" + inQuotes(path) +
                       "\r\n\r\nSie liegt außerhalb der Ordner dieses Büros und wurde an diesem "
                       "Arbeitsplatz noch nicht bestätigt.\r\n\r\nSoll diese Datei verwendet "
                       "(gelesen und gespeichert) werden?\r\n\r\nBei „Nein“ wird sie weder "
                       "gelesen noch geschrieben.";
            break;
    }
    return box;
}

// Why the place is not used: the clerk said "Nein", or a run without a window could not ask.
std::string notConfirmed(NameUse use, const std::string& path, bool asked) {
    switch (use) {
        case NameUse::Folder:
            return "Der Ordner " + inQuotes(path) +
                   " liegt außerhalb der Ordner dieses Büros und wurde " +
                   (asked ? "nicht bestätigt" : "an diesem Arbeitsplatz nicht bestätigt") +
                   "; dort wurde nichts gelesen oder geschrieben.";
        case NameUse::Document:
            break;
    }
    return "Die Datei " + inQuotes(path) + " liegt außerhalb der Ordner dieses Büros und wurde " +
           (asked ? "nicht bestätigt; sie wurde weder gelesen noch geschrieben."
                  : "an diesem Arbeitsplatz nicht bestätigt; sie wurde ausgelassen.");
}

}  // namespace

NamedPlace placeNamed(std::string_view stored, const OfficeFolders& office, OfficePart base) {
    const std::string shown = rt::alltrim(stored);
    if (shown.empty()) return {};
    if (os::holdsControlCharacter(shown))
        return refusedPlace("Der Name „" + shown +
                            "“ enthält ein Steuerzeichen (etwa ein Zeilenende); er wird nicht "
                            "verwendet.");
    const std::string native = os::nativePath(shown);
    if (os::isAbsolute(native)) return absolutePlace(native, shown, office);
    const std::string folder = placeWithoutSlash(office.path(base));
    const std::optional<std::vector<std::string>> steps = plainSteps(native);
    if (!steps)
        return refusedPlace("Der Name „" + shown + "“ führt mit „..“ aus dem Ordner „" + folder +
                            "“ hinaus; er wird nicht verwendet.");
    if (steps->empty()) return refusedPlace("Der Name „" + shown + "“ nennt keine Datei.");
    return insidePlace(office, placeJoined(folder, *steps));
}

PlaceToUse placeToUse(const OfficeFolders& office, const NameRequest& request) {
    const NamedPlace place = placeNamed(request.stored, office, request.base);
    PlaceToUse answer;
    switch (place.where) {
        case NamedPlace::Where::None:
            return answer;
        case NamedPlace::Where::Refused:
            answer.refusal = place.why;
            return answer;
        case NamedPlace::Where::Inside:
            answer.path = place.path;
            return answer;
        case NamedPlace::Where::Outside:
            break;
    }
    ConfirmedPlaces confirmed(office.tableFolders(), confirmedFor(request.use));
    if (confirmed.contains(place.path)) {
        answer.path = place.path;
        return answer;
    }
    if (!request.mayAsk) {
        answer.refusal = notConfirmed(request.use, place.path, false);
        return answer;
    }
    if (gui::modalDriver().messageBox(request.owner, placeQuestion(request, place.path)) !=
        gui::BoxAnswer::Yes) {
        answer.refusal = notConfirmed(request.use, place.path, true);
        return answer;
    }
    // The clerk's word makes the place confirmed here for that use; where it cannot be kept,
    // this use goes ahead all the same, as the clerk said.
    confirmed.confirm({place.path});
    answer.path = place.path;
    return answer;
}

OfficeFolders officeOf(const TableFolders& folders) {
    OfficeFolders office = officeFoldersWith(folders.programFolder(), folders.addressFolder());
    if (const std::shared_ptr<const HeldOffice> held = heldOffice();
        held && held->paths().program == office.program)
        return held->paths();
    return office;
}

}  // namespace fw
