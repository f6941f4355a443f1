#pragma once
// DLGKFZ: "  KFZ-Daten I ", the first motor page of the contract dialog. It edits the vehicle
// data of the contract's row in VKFZ.dbf: cover, replacement and international cards, the
// driving licence, vehicle kind, location, plate, chassis, maker and type, new value, weight,
// engine, no-claims classes, tariff and mileage.
//
// The motor server belongs to the contract dialog and is shared by the three motor pages.
// This page, made first, finds the contract's row (by its contract number, through the index
// "V_NR") or appends it, copies the contract's key data and plate into it, and publishes the
// row in the program's value store: KFZAKTVNR (its contract number) and KFZAKTSATZ (its record
// number), which the later motor pages go by. The page commits nothing: the row reaches the
// file through the commits of the other motor pages and the dialog's close of the server.
//
// Read-only (the contract row is locked elsewhere): the page looks the row up without writing
// anything and shows it with its controls disabled.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/tablefolders.h"
#include "main/contracts/linepages.h"
#include "platform/gui/form.h"
#include "platform/gui/window.h"

namespace dbf {
class DbServer;
}

namespace lines {

class DLGKFZ_VO : public gui::Window {
    TARVIK_COMMANDS
public:
    explicit DLGKFZ_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGKFZ : public DLGKFZ_VO, public contracts::LinePageHandOver {
    TARVIK_COMMANDS
public:
    DLGKFZ(gui::Window& owner, dbf::DbServer& contracts, dbf::DbServer& motor,
           const fw::TableFolders& folders, bool readOnly);

    void PSHANLEGEN();
    void PSHEINLESEN();
    void PSHSPEICHERN();
    void PSHOK();
    void PSHDEM2EUR();
    void PSHEUR2DEM();
    void HERSTELLERREFRESH();
    void WKZREFRESH();
    void PSHHERSTELLER();
    void PSHWKZ();
    void ZWISCHENSPEICHERNGES(const std::string& insurer) override;
    void ZWISCHENSPEICHERNNR(const std::string& policyNumber) override;
    void ZWISCHENSPEICHERNPERSON(const std::string& person) override;

    // The page stands on the contract's motor row.
    bool hasRow() const { return hasRow_; }

private:
    void convert(bool toEuro);
    void forward(const char* field, const std::string& text);
    // Puts the motor server on the page's row (the other motor pages share the server).
    bool onRow();

    dbf::DbServer& contracts_;
    dbf::DbServer& motor_;
    fw::TableFolders folders_;
    bool readOnly_;
    bool hasRow_ = false;
    std::uint32_t record_ = 0;
};

// The motor row of the contract: its record number in VKFZ.dbf (found by the contract number
// through the server's order on "V_NR"), 0 for none. The server's order is kept; it stands on
// the row afterwards when there is one.
std::uint32_t findMotorRow(dbf::DbServer& motor, double contractNumber);

// The plate as the motor row keeps it: the first 11 characters of the contract's place text.
std::string motorPlate(std::string_view place);

}  // namespace lines
