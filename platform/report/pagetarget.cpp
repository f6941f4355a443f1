// The recorder target, which keeps a job's pages in memory for the preview and for tests.
#include "platform/report/pagetarget.h"

#include <stdexcept>

namespace report {

PageTarget::~PageTarget() = default;

bool Recorder::begin(const JobInfo& job) {
    jobs_.push_back(job);
    return true;
}

void Recorder::addPage(const Page& page) {
    pages_.push_back(page);
}

const Page& Recorder::page(int n) const {
    if (n < 1 || n > int(pages_.size()))
        throw std::out_of_range("no recorded page " + std::to_string(n));
    return pages_[std::size_t(n - 1)];
}

void Recorder::clear() {
    pages_.clear();
    jobs_.clear();
}

}  // namespace report
