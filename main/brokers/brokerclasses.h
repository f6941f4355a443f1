#pragma once
// Registers the broker window and its page under their class names (the main window's command
// "Vermittler" opens DTAVERMITTLER by name).

namespace brokers {
void registerBrokerClasses();
}
