// Makes the statement windows and the voucher dialog known by name with their arguments.

#include "commission/statements/statementsregister.h"

#include "commission/shell/shellvariables.h"
#include "commission/statements/dlgprovgesell.h"
#include "commission/statements/dtaprovgesellpa.h"
#include "commission/statements/dtaprovgesellpe.h"
#include "commission/statements/dtaprovgesellsel.h"
#include "framework/commission/serverobject.h"
#include "framework/serviceregistry.h"

namespace prov {

namespace {

const rt::Value& argument(const fw::Arguments& arguments, std::size_t n) {
    static const rt::Value nil;
    return n < arguments.size() ? arguments[n] : nil;
}

// A window that could not open (it has said why) is ended at once and not handed out.
template <class W>
gui::Window* handOver(W* window) {
    window->deleteWhenDestroyed();
    if (window->opened()) return window;
    window->destroy();
    return nullptr;
}

}  // namespace

void registerStatementServices() {
    // The data folder is the program's at the time of each call (known after the start-up).
    fw::registerWindowClass("DTAPROVGESELLPA", [](gui::Window& owner, const fw::Arguments&) {
        return handOver(new DTAPROVGESELLPA(&owner, dataFolder()));
    });
    fw::registerWindowClass("DTAPROVGESELLPE", [](gui::Window& owner, const fw::Arguments&) {
        return handOver(new DTAPROVGESELLPE(&owner, dataFolder()));
    });
    fw::registerWindowClass("DTAPROVGESELLSEL",
                            [](gui::Window& owner, const fw::Arguments&) -> gui::Window* {
                                auto* window = new DTAPROVGESELLSEL(&owner);
                                window->deleteWhenDestroyed();
                                return window;
                            });
    // {voucher table server, insurer list, line list or nil, mode symbol}; the caller's window
    // is the owner. Without a server or a known mode nothing opens (result 0).
    fw::registerDialog("DLGPROVGESELL", [](gui::Window* owner, const fw::Arguments& arguments) {
        dbf::DbServer* vouchers = fwc::serverOf(argument(arguments, 0));
        const std::optional<DLGPROVGESELL::Mode> mode =
            DLGPROVGESELL::modeOf(argument(arguments, 3));
        if (vouchers == nullptr || !mode) return 0;
        DLGPROVGESELL dialog(owner, *vouchers, argument(arguments, 1), argument(arguments, 2),
                             *mode, dataFolder());
        dialog.show();
        return dialog.result();
    });
}

}  // namespace prov
