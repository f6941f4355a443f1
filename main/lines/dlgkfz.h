#pragma once
// DLGKFZ: "  KFZ-Daten I ", the first motor page of the contract dialog. It edits the vehicle
// data of the contract's row in VKFZ.dbf: cover, replacement and international cards, the
// driving licence, vehicle kind, location, plate, chassis, maker and type, new value, weight,
// engine, no-claims classes, tariff and mileage.
//
// The motor server belongs to the contract dialog and is shared by the three motor pages.
// This page, made first, finds the contract's row or appends it (LinePage), copies the
// contract's key data and plate into it, and publishes the row in the program's value store:
// KFZAKTVNR (its contract number) and KFZAKTSATZ (its record number; 0 when a contract locked
// elsewhere has none), which the later motor pages go by. The page commits nothing: the row
// reaches the file through the commits of the other motor pages and the dialog's close of the
// server.

#include <string>
#include <string_view>

#include "main/lines/linepage.h"

namespace lines {

class DLGKFZ_VO : public LinePage {
    TARVIK_COMMANDS
public:
    explicit DLGKFZ_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGKFZ : public DLGKFZ_VO {
    TARVIK_COMMANDS
public:
    DLGKFZ(const contracts::LinePageContext& context, dbf::DbServer& motor);

    void PSHANLEGEN() override;
    void HERSTELLERREFRESH();
    void WKZREFRESH();
    void PSHHERSTELLER();
    void PSHWKZ();

protected:
    void fillLists() override;
    void afterRead() override;
    void writeKeyExtras() override;
};

// The plate as the motor row keeps it: the contract's place text begins with the plate, and the
// row keeps its first 11 characters, as every program writing the row has (dbf::keyCopy).
std::string motorPlate(std::string_view place);

}  // namespace lines
