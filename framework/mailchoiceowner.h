#pragma once
// MailChoiceOwner: a window that takes the letter choice of its letter dialog as the array
// ADRUCKAUSWAHLMAIL (the broker window). The dialog finds it by a dynamic cast on its owner,
// so the dialogs, built after the windows, need no include of them.

namespace rt {
class Value;
}  // namespace rt

namespace fw {

class MailChoiceOwner {
public:
    virtual ~MailChoiceOwner() = default;
    virtual void ADRUCKAUSWAHLMAIL(const rt::Value& choice) = 0;
};

}  // namespace fw
