// The hooks through which the shell asks for rights before the login part connects its checks.

#include "commission/shell/shellrights.h"

#include <utility>

namespace prov {

namespace {

struct Hooks {
    RightsCheck check;
    AccessRefusal refusal;
};

Hooks& hooks() {
    static Hooks value;
    return value;
}

}  // namespace

void setRightsCheck(RightsCheck check, AccessRefusal refusal) {
    hooks().check = std::move(check);
    hooks().refusal = std::move(refusal);
}

bool shellMayUse(std::string_view area, std::string_view kind) {
    return !hooks().check || hooks().check(area, kind);
}

void shellRefuse(gui::Window* owner, std::string_view action) {
    if (hooks().refusal) hooks().refusal(owner, action);
}

}  // namespace prov
