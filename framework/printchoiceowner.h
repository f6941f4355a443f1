#pragma once
// PrintChoiceOwner: a window that takes the choice of its print dialog as the array
// ADRUCKAUSWAHL (the broker window). The print dialogs find it by a dynamic cast on their owner,
// so the dialogs, built after the windows, need no include of them.

namespace rt {
class Value;
}  // namespace rt

namespace fw {

class PrintChoiceOwner {
public:
    virtual ~PrintChoiceOwner() = default;
    virtual void ADRUCKAUSWAHL(const rt::Value& choice) = 0;
};

}  // namespace fw
