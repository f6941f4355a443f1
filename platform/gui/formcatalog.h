#pragma once
// The catalogue of the program's forms: every layout class with the way to build it alone, so
// that a check can build each form and look at it (the form check of the tests measures that
// every caption fits its control).
//
// Each library that defines forms lists them in one function of its own (fw::addForms,
// schema::addForms, shell::addForms); a new layout class adds its line there, next to the
// others of its library.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gui {

class Window;

// A text the program puts into a control when the window opens, at its longest (a date with
// the time, a caption that depends on a setting), so that the check measures what is shown.
struct SampleText {
    std::string control;
    std::string text;
};

struct CatalogForm {
    // The layout class, as the program names it ("TABPFADE_VO").
    std::string layoutClass;
    // Builds the layout class with its form; host serves as the owner where the class needs
    // one (a settings page is embedded in it).
    std::function<std::unique_ptr<Window>(Window& host)> build;
    std::vector<SampleText> samples;
};

using FormCatalog = std::vector<CatalogForm>;

// The build function of a layout class whose constructor takes its owner.
template <class Layout>
std::unique_ptr<Window> withOwner(Window& host) {
    return std::make_unique<Layout>(&host);
}

}  // namespace gui
