// The progress bar of reading the broker and scheme tables, moved seldom enough to stay cheap.

#include "commission/masterdata/schemeprogress.h"

#include <algorithm>
#include <limits>

#include "framework/commission/fwwinprogress.h"

namespace prov {

// Shows a progress dialog and thins out its updates by a stride of total / 200, at least 1. A
// total of 1000 gives a stride of 5, so counters 5, 10, 15 move the bar; a counter at or beyond
// the total gets through too, capped at it.
SchemeProgressBar::SchemeProgressBar(gui::Window* owner, std::uint32_t total, std::string_view text)
    : total_(std::max<std::uint32_t>(total, 1)), stride_(std::max<std::uint32_t>(total_ / 200, 1)) {
    const int maximum = int(std::min<std::uint32_t>(total_, std::numeric_limits<int>::max()));
    dialog_ = std::make_unique<fwc::DLGPROGRESS2>(owner, 1, maximum, rt::Symbol("NOCHANGE"), text);
    dialog_->show();
}

SchemeProgressBar::~SchemeProgressBar() {
    end();
}

void SchemeProgressBar::update(std::uint32_t counter) {
    if (!dialog_ || (counter % stride_ != 0 && counter < total_)) return;
    dialog_->UPDATEBAR(int(std::min(counter, total_)), {});
}

void SchemeProgressBar::end() {
    // Lets the destructor follow an explicit end() without closing twice.
    if (!dialog_) return;
    dialog_->ENDDIALOG();
    dialog_.reset();
}

}  // namespace prov
