// Registering and looking up the windows, dialogs and routines that a shell opens by name.
#include "framework/serviceregistry.h"

#include <map>
#include <string>
#include <utility>

#include "platform/runtime/strings.h"

namespace fw {

namespace {

// Keeps three separate name tables, for windows, dialogs and routines, so one name may stand in
// each of them. Registration goes through put and lookup through find, and both normalise the name
// with keyOf. The functions that open or run something call the stored function directly and
// report a missing name by their return value.
template <class F>
using Registry = std::map<std::string, F>;

Registry<WindowFactory>& windows() {
    // Built on first use, so a registration made by another file's static initialiser finds a
    // finished map.
    static Registry<WindowFactory> registry;
    return registry;
}
Registry<DialogRunner>& dialogs() {
    static Registry<DialogRunner> registry;
    return registry;
}
Registry<Routine>& routines() {
    static Registry<Routine> registry;
    return registry;
}

std::string keyOf(std::string_view name) {
    // " DlgSchnellSuche " and "DLGSCHNELLSUCHE" give the same key.
    return rt::upper(rt::alltrim(name));
}

template <class F>
void put(Registry<F>& registry, std::string_view name, F function) {
    // An empty std::function tests false; storing it would make the has functions answer true and
    // a call throw.
    if (function) {
        registry[keyOf(name)] = std::move(function);
    } else {
        registry.erase(keyOf(name));
    }
}

template <class F>
const F* find(const Registry<F>& registry, std::string_view name) {
    const auto it = registry.find(keyOf(name));
    // Points into the map: adding other names leaves it valid, removing this entry does not.
    return it == registry.end() ? nullptr : &it->second;
}

}  // namespace

void registerWindowClass(std::string_view className, WindowFactory factory) {
    put(windows(), className, std::move(factory));
}
void registerDialog(std::string_view className, DialogRunner runner) {
    put(dialogs(), className, std::move(runner));
}
void registerRoutine(std::string_view name, Routine routine) {
    put(routines(), name, std::move(routine));
}

bool hasWindowClass(std::string_view className) {
    return find(windows(), className) != nullptr;
}
std::vector<std::string> registeredWindowClasses() {
    std::vector<std::string> names;
    for (const auto& entry : windows()) names.push_back(entry.first);
    return names;
}
bool hasDialog(std::string_view className) {
    return find(dialogs(), className) != nullptr;
}
bool hasRoutine(std::string_view name) {
    return find(routines(), name) != nullptr;
}

gui::Window* createWindow(std::string_view className, gui::Window& owner,
                          const Arguments& arguments) {
    const auto* factory = find(windows(), className);
    return factory ? (*factory)(owner, arguments) : nullptr;
}

std::optional<int> runDialog(std::string_view className, gui::Window* owner,
                             const Arguments& arguments) {
    const auto* runner = find(dialogs(), className);
    // An empty optional keeps "not registered" apart from a dialog whose RESULT is 0.
    if (!runner) return std::nullopt;
    return (*runner)(owner, arguments);
}

bool runRoutine(std::string_view name, gui::Window& owner) {
    const auto* routine = find(routines(), name);
    if (!routine) return false;
    (*routine)(owner);
    return true;
}

void clearServiceRegistry() {
    windows().clear();
    dialogs().clear();
    routines().clear();
}

}  // namespace fw
