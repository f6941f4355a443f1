#pragma once
// The form of a reminder page, made from its table (the names of the grid, the print button
// and the day buttons differ from page to page). The rows live as long as the page.

#include <memory>
#include <vector>

#include "platform/gui/form.h"

namespace memo {
struct PageSpec;
}  // namespace memo

namespace memo::detail {

class FormRows {
public:
    explicit FormRows(const PageSpec& spec);
    ~FormRows();
    const gui::FormSpec& form() const { return form_; }

private:
    struct Names;
    std::unique_ptr<Names> names_;
    std::vector<gui::ControlRow> rows_;
    gui::FormSpec form_;
};

}  // namespace memo::detail
