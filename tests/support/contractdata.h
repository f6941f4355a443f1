#pragma once
// The shared test data of the contracts: fills a folder built by buildCustomerData with
// contracts over every line and every contract state, and with what hangs on them, through the
// schema's own table builders, so that every table has the program's structure and indexes.
//
// What the folder holds afterwards (besides the customer data):
// - Vertrag.dbf with its nine indexes: `contracts` rows, numbered V_NR 1, 2, ... in row order;
//   the first `focusContracts` rows belong to the customer of row `focusCustomer`, the others go
//   round the customers in turn; lines, states, insurers, brokers, dates and premiums rotate
//   with the row number; every 13th contract has no insurer;
// - SteuerB.dbf: its counter V_NR holds the last number given out (= contracts);
// - Gesell.dbf: the insurers named by the contracts (one row per insurer and category), indexed;
// - Vermitt.dbf: the sample broker and the brokers "V100", "V101", "V102";
// - Schaden.dbf: claims of some contracts, up to seven for one contract, numbered SCHADZAHL
//   1, 2, ... within the contract, "erledigt" and "unerledigt" in turn;
// - Vertrago.dbf: places of some contracts (one to three each);
// - detail rows: VHausr.dbf for every "Hausrat" contract, VKFZ.dbf with three special-equipment
//   rows in VKFZSZB.dbf for every "Kraftfahrt" contract, VGlas.dbf with two positions in
//   VGlasP.dbf for every "Glas" contract and every third "Hausrat" contract, VTMV.dbf with two
//   positions for every "technische Vers." contract, Protokol.dbf for every fifth contract;
// - every other line detail table, Risiko.dbf, Risiko2.dbf, Vertragb.dbf, PDeckA.dbf,
//   GesellA.dbf, Spalten.dbf and SpaltenS.dbf as the builders make them.
//
// The content is a pure function of the row number, so tests can name what they expect
// (contractAt) without reading the tables.

#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/value.h"

namespace testdata {

struct ContractDataSpec {
    // Rows of Vertrag.dbf.
    int contracts = 60;
    // Customers of the folder (as given to buildCustomerData).
    int customers = 40;
    // The first focusContracts rows belong to the customer of this row (from 0).
    int focusCustomer = 0;
    int focusContracts = 0;
    // Claims, places, protocol and detail rows; off for a bare contract table.
    bool dependents = true;
    // Insurer names the contracts go round and Gesell.dbf lists (each in three categories):
    // the eleven of contractInsurers(), then "Versicherer 12", "Versicherer 13" ...
    int insurerNames = 11;
};

// One contract as the builder writes it.
struct Contract {
    int number = 0;            // V_NR (row index + 1)
    int customer = 0;          // row of the customer in Adressen.dbf
    std::string adressnr;      // ADRESSNR
    std::string nname;         // NNAME (the customer's, at most 15 characters)
    std::string line;          // VERSSPARTE
    std::string insurer;       // GESELL, empty for every 13th contract
    std::string policy;        // VERSNR
    std::string state;         // VERTRAG
    std::string broker;        // VERMITTLER, empty for every 7th contract
    int claims = 0;            // rows in Schaden.dbf
    int openClaims = 0;        // of them "unerledigt"
    int places = 0;            // rows in Vertrago.dbf
    bool protocol = false;     // a row in Protokol.dbf
    bool detail = false;       // a line detail row (VHausr, VKFZ)
    int specialEquipment = 0;  // rows in VKFZSZB.dbf
    bool glass = false;        // a row in VGlas.dbf and two in VGlasP.dbf
    int machinery = 0;         // rows in VTMV.dbf
};

// The lines and states the builder rotates through (the program's lists without "alle").
const std::vector<std::string>& contractLines();
const std::vector<std::string>& contractStates();
const std::vector<std::string>& contractInsurers();

// The insurer name of that position (from 0), as the builder writes it.
std::string insurerName(int index);

// One row to append: field names of Vertrag.dbf and their values.
using ContractFields = std::vector<std::pair<std::string, rt::Value>>;
// Appends the rows to Vertrag.dbf of the folder (built by buildContractData), its indexes kept.
void appendContracts(const std::string& folder, const std::vector<ContractFields>& rows);

// The contract of row `index` (from 0).
Contract contractAt(int index, const ContractDataSpec& spec);

// The contracts of one customer row in V_NR order.
std::vector<Contract> contractsOf(int customer, const ContractDataSpec& spec);

// Builds the tables in `folder` (a folder filled by buildCustomerData); existing tables of
// these names are replaced. Returns the contracts in row order.
std::vector<Contract> buildContractData(const std::string& folder, const ContractDataSpec& spec);

// Gives customer `number` the name `whole` in Adressen.dbf and each of its contract and claim
// rows the first 15 characters of it, as the contract dialog writes them; the rows in `others`
// (0-based among the customer's contracts in table order) keep `other` instead, a name the
// customer no longer has. Every index of the tables is kept up to date.
void renameCustomer(const std::string& folder, const std::string& number, const std::string& whole,
                    const std::vector<int>& others = {}, const std::string& other = {});

// The tables of the consultation protocols beside the contracts, as their builders make them:
// Selekt.dbf with its four selection rows (each the standard selection: Eigen, Fremd, Antrag,
// Deckungsauftrag, Stornogefahr and both "ruht" states), the empty block tables ProtbezA.dbf
// and Protbezi.dbf, an empty archive ProtoA.dbf and an empty document register DokVW.dbf.
void buildProtocolTables(const std::string& folder);

}  // namespace testdata
