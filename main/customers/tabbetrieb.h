#pragma once
// TABBETRIEB: the page " Betrieb " — the employers of the customer (middle column) and of the
// spouse (right column) with business address, telephone, fax, e-mail and four income
// figures; captions naming both, grey or coloured communication icons, and hover links over
// the telephone and mail icons that dial or open a new mail. A firm customer sees the page
// disabled. The radio buttons choose whose employer the employer letter goes to.

#include <string>

#include "framework/tabtab.h"
#include "main/customers/pagerules.h"
#include "platform/gui/form.h"

namespace customers {

// Form "tabBetrieb_vo", 492 x 254 dialog units, "MS Sans Serif" 8.
class TABBETRIEB_VO : public fw::TABTAB {
    TARVIK_COMMANDS
public:
    TABBETRIEB_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    static const gui::FormSpec& form();
};

// The values of the employer letter, in the order the letter template's fill-in takes them
// after the template's name "BriefB.rtf".
struct EmployerLetter {
    std::string addressLine;  // "Herrn", "Frau"
    std::string name;         // "Dr. Hans Müller"
    std::string business;
    std::string contact;
    std::string street;
    std::string place;           // postcode and place
    std::string salutationLine;  // "Sehr geehrter Herr Dr. Müller"
};

class TABBETRIEB : public TABBETRIEB_VO {
    TARVIK_COMMANDS
public:
    // The layout, RDB1 pressed, the pictures set.
    TABBETRIEB(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);

    using fw::TABTAB::LINKSERVER;
    void LINKSERVER() override;
    // The base's handling; on a record change the enabled state (firm customers disabled),
    // the captions and the icons; on a field change the captions and the icons.
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;
    void REFRESHBITMAPS();

    void MOUSEMOVE(const gui::MouseEvent& event) override;
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;

    // Dial the employer's number (called party the business name) or mail to the address in
    // the edit; reached through the icons' hover links.
    void PSHBETRTEL();
    void PSHBGTEL();
    void PSHBETRMAIL();
    void PSHBGMAIL();

    // The employer letter of the chosen person (RDB1 the customer, RDB2 the spouse): BriefB.rtf
    // of the texts folder filled into a letter file of its own and opened in the word
    // processor. When the letter cannot be written (no template) a message says so and nothing
    // is opened, so that an earlier letter is never shown in its place.
    void DATEITEXTVERARBEITUNG();
    // The letter's values for the current record; spouse: the spouse's salutation, title, first
    // name and employer, under the spouse's own last name when EHENNAME holds one.
    static EmployerLetter letterFor(dbf::DbServer& server, bool spouse);

protected:
    // The employers' postcodes (no country of their own: German) are written only with five
    // digits.
    std::string entryRefusal(const gui::Control& control, const rt::Value& value) override;

private:
    void setCaptions();
    HoverLinks links_;
};

}  // namespace customers
