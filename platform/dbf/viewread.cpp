// Copying from a file mapping with a SIGBUS handler, so a file cut short cannot end the program.
#include "platform/dbf/viewread.h"

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>

namespace dbf::detail {

namespace {

// Where a fault in this thread's copy returns to; null while no copy runs.
thread_local sigjmp_buf* recovery = nullptr;
struct sigaction previous {};

void onBusError(int signal, siginfo_t* info, void* context) {
    if (sigjmp_buf* back = recovery) {
        recovery = nullptr;
        siglongjmp(*back, 1);
    }
    // Not ours: hand the signal to whoever had it before. A fault repeats once this returns and
    // then meets the earlier disposition; a signal sent by another process is raised again.
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    ::sigaction(SIGBUS, &previous, nullptr);
    if (info == nullptr || info->si_code <= 0) ::raise(signal);
}

void installHandler() {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    sigemptyset(&action.sa_mask);
    // SA_NODEFER: a jump out of the handler leaves SIGBUS unblocked without restoring the mask.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    ::sigaction(SIGBUS, &action, &previous);
}

}  // namespace

bool readView(void* to, const unsigned char* from, std::size_t n) noexcept {
    static std::once_flag installed;
    std::call_once(installed, installHandler);
    sigjmp_buf back;
    if (sigsetjmp(back, 0) != 0) return false;
    recovery = &back;
    std::memcpy(to, from, n);
    // The copy must be done before the recovery point goes.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    recovery = nullptr;
    return true;
}

}  // namespace dbf::detail
