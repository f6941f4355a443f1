// Empty procedures kept for the program's update notes; nothing calls them.
#include "main/shell/updateinformationen.h"

rt::Value UPDATE2() {
    return {};
}

rt::Value UPDATE3() {
    return {};
}

rt::Value UPDATE4() {
    return {};
}

rt::Value UPDATE5() {
    return {};
}
