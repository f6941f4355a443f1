#pragma once
// DLGWOHN: the line page "  Wohngebäude  " of residential building contracts over the
// contract's row of VWohn.dbf: construction class and tariff zone, roofing, the insured value
// on the basis of 1914, the waiver of underinsurance, deductible, distances and periods, the
// new-building discount, the covered extras, the land-register extract and the previous
// insurance.
//
// The current insured value (SLEWERT) is the 1914 value times the sliding replacement factor
// (SLEFAKTOR) of Tarvik.ini, [Werte] Neuwertfaktor, read at every read-in of the row; both
// are shown read-only and saved into FAKTOR and WERT. When the settings hold no usable factor
// the row's stored factor stands in, and a row that has a 1914 value says so in a box
// ("Hinweis"), once per page. A value too large for WERT is reported when the page saves and
// leaves the stored WERT as it was.

#include "main/lines/linepage.h"
#include "platform/gui/derivedvalues.h"

namespace lines {

// Form "dlgWohn_vo", 406 x 282 dialog units; the year labels carry 1997 until the page sets
// the current year.
class DLGWOHN_VO : public LinePage {
    TARVIK_COMMANDS
public:
    explicit DLGWOHN_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGWOHN : public DLGWOHN_VO {
    TARVIK_COMMANDS
public:
    // Sets the year labels to this year, opens VWohn.dbf and finds or appends the row.
    explicit DLGWOHN(const contracts::LinePageContext& context);

    // A change of the 1914 value recomputes the insured value at once.
    void EDITCHANGE(const gui::ControlEvent& event) override;
    void EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) override;

    // The title of the box when the settings hold no usable factor, and its text.
    static constexpr const char* kNoFactorTitle = "Hinweis";
    static constexpr const char* kNoFactorText =
        "In den Einstellungen ist kein gleitender Neuwertfaktor eingetragen.\n"
        "Der beim Vertrag gespeicherte Faktor wird verwendet.";
    static constexpr const char* kTooLargeText =
        "Der Versicherungswert ist zu groß und kann nicht gespeichert werden.\n"
        "Bitte prüfen Sie den Versicherungswert 1914.";

protected:
    void fillLists() override;
    void afterRead() override;
    void saveExtras() override;

private:
    void showValue();

    bool warned_ = false;
    gui::DerivedValue insuredValueOf1997() const;

    // The value of 1914 as last taken, to put back a change refused beside an unreadable factor.
    gui::DerivedInputs taken_;
};

}  // namespace lines
