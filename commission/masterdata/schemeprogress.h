#pragma once
// The bar the broker agreements and the commission scheme show while they read their tables:
// DLGPROGRESS2 in mode NOCHANGE with a fixed text, moved on at most a few hundred times over
// the whole run so that a large contract table is not slowed down by repainting.

#include <cstdint>
#include <memory>
#include <string_view>

namespace fwc {
class DLGPROGRESS2;
}
namespace gui {
class Window;
}

namespace prov {

class SchemeProgressBar {
public:
    // The bar runs from 1 to total (at least 1) and is shown at once.
    SchemeProgressBar(gui::Window* owner, std::uint32_t total, std::string_view text);
    ~SchemeProgressBar();
    SchemeProgressBar(const SchemeProgressBar&) = delete;
    SchemeProgressBar& operator=(const SchemeProgressBar&) = delete;

    void update(std::uint32_t counter);
    // Closes the dialog (also done at the end of the object's life).
    void end();

private:
    std::unique_ptr<fwc::DLGPROGRESS2> dialog_;
    std::uint32_t total_ = 1;
    std::uint32_t stride_ = 1;
};

}  // namespace prov
