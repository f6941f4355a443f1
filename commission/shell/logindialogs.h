#pragma once
// DLGPASSWORT: the login dialog "...Login" that the main window shows modally once after it
// appears and on each "&Anmelden". "An&melden" runs the login (ANMELDEN); a name that is not
// found or a wrong password is reported and the dialog stays open with its entries, for any
// number of tries. RESULT: 1 logged in, 2 "&Abbrechen", 0 closed otherwise. "An&melden" is
// enabled while the user-name edit holds more than blanks.
//
// DLGPASSWORT2: "...Neues Passwort", shown during the login of a user whose row asks for a new
// password, and of the administrator while he has none. "&OK" keeps a password that meets the
// rules (newPasswordRefusal) and ends the dialog with 1; the login writes it. "&Abbrechen" ends
// it with 0: the login goes on without a new password, except for the administrator, who then
// is not logged in.

#include <optional>
#include <string>

#include "platform/gui/commandtable.h"
#include "platform/gui/dialogwindow.h"
#include "platform/runtime/value.h"

namespace prov {

class DLGPASSWORT_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGPASSWORT_VO(gui::Window* owner);
};

class DLGPASSWORT : public DLGPASSWORT_VO {
    TARVIK_COMMANDS
public:
    // dataFolder: where ProvUser.dbf and ProvRech.dbf lie.
    DLGPASSWORT(gui::Window* owner, std::string dataFolder);

    int RESULT() const { return result(); }
    // The text of the user-name edit; the assign takes any value as its text.
    std::string USERNAME() const;
    void USERNAME(const rt::Value& value);
    std::string PASSWORT() const;

    void PSHOK();
    void PSHABBRUCH();
    void EDITCHANGE(const gui::ControlEvent& event) override;

private:
    std::string dataFolder_;
};

class DLGPASSWORT2_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGPASSWORT2_VO(gui::Window* owner);
};

class DLGPASSWORT2 : public DLGPASSWORT2_VO {
    TARVIK_COMMANDS
public:
    explicit DLGPASSWORT2(gui::Window* owner);

    void PSHOK();
    void PSHABBRECHEN();
    void EDITCHANGE(const gui::ControlEvent& event) override;
    // The accepted password in its normal form; nothing unless "&OK" accepted one.
    const std::optional<std::string>& chosen() const { return chosen_; }

private:
    std::optional<std::string> chosen_;
};

}  // namespace prov
