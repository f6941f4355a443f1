// The write faults tests inject into files written whole.
#include "platform/folder/writefault.h"

namespace os {

namespace {

// One process-wide fault is kept here: a ScopedWriteFault swaps its own in and puts the former one
// back when it ends, and injectedFault answers the errno at the matching step.
struct InjectedWriteFault {
    bool active = false;
    WriteStep step = WriteStep::CreateTemporary;
    int errnum = 0;
};

InjectedWriteFault& injected() {
    static InjectedWriteFault fault;
    return fault;
}

}  // namespace

ScopedWriteFault::ScopedWriteFault(WriteStep step, int errnum)
    : hadFault_(injected().active),
      previousStep_(injected().step),
      previousErrno_(injected().errnum) {
    injected() = InjectedWriteFault{true, step, errnum};
}

ScopedWriteFault::~ScopedWriteFault() {
    // Guards nested in one another thus unwind to the outer guard's fault.
    injected() = InjectedWriteFault{hadFault_, previousStep_, previousErrno_};
}

namespace detail {

int injectedFault(WriteStep step) {
    const InjectedWriteFault& fault = injected();
    return fault.active && fault.step == step ? fault.errnum : 0;
}

}  // namespace detail
}  // namespace os
