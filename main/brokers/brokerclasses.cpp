// Registers the broker window and its broker page by class name.
#include "main/brokers/brokerclasses.h"

#include "framework/tabstandard.h"
#include "main/brokers/dtavermittler.h"
#include "main/brokers/tabvermittler1.h"
#include "main/shell/serviceregistry.h"

namespace brokers {

void registerBrokerClasses() {
    shell::registerWindowClass(
        "DTAVERMITTLER", [](gui::Window& owner, const shell::Arguments& args) {
            auto* window = new DTAVERMITTLER(&owner, args.empty() ? rt::Value() : args.front());
            window->deleteWhenDestroyed();
            return static_cast<gui::Window*>(window);
        });
    fw::registerPageClass<TABVERMITTLER1>("TABVERMITTLER1");
}

}  // namespace brokers
