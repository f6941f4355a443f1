// The table layer's errors answered without a window while a start works on its own.
#include "framework/quieterrors.h"

namespace fw {

QuietErrors::QuietErrors()
    : previous_(rt::setErrorHandler([this](rt::ErrorObject& e) {
          last_ = e.description.empty() ? e.operation : e.description;
          if (!e.fileName.empty()) last_ += " (" + e.fileName + ")";
          return e.canDefault ? rt::ErrorAnswer::byDefault() : rt::ErrorAnswer::abort();
      })) {}

QuietErrors::~QuietErrors() {
    rt::setErrorHandler(std::move(previous_));
}

}  // namespace fw
