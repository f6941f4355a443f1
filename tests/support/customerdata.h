#pragma once
// The shared test data of the customer register: fills a data folder with realistic customers
// and prospects at any size, through the schema's own table builders, so that every table has
// the program's structure and indexes.
//
// What a folder holds afterwards (all in the one folder, which serves as program folder and
// address-data folder):
// - Adressen.dbf with its five indexes: persons and firms, numbered from "200001" without
//   gaps; names with umlauts; some rows with every optional field empty, some with all of them
//   filled; firms as "Firma" and "An"; notes in the memo of some rows;
// - AdressV.dbf: links, each as its pair of rows (one per direction);
// - AdressG.dbf: contact persons of the firms, one of them marked (WAHL);
// - AdrTemp.dbf: a selection, every third customer, when asked for;
// - Vertrag.dbf with contractsEach contracts per customer when asked for;
// - Filter.dbf, the lookup tables, ProtoA.dbf, SpaltenA.dbf, TextVor.dbf as the
//   builders make them (empty or with their shipped rows).
//
// The content is a pure function of the row number, so tests can name what they expect
// (customerAt) without reading the tables.

#include <string>
#include <vector>

namespace testdata {

struct CustomerDataSpec {
    // Rows of Adressen.dbf.
    int customers = 40;
    // Copy every third customer into the selection table AdrTemp.dbf.
    bool selection = false;
    // Contracts of each customer in Vertrag.dbf (states "Eigen", "Fremd", "Antrag" in turn,
    // premiums in EUR and DEM); none by default.
    int contractsEach = 0;
};

// One customer as the builder writes it.
struct Customer {
    std::string number;  // ADRESSNR
    std::string kennz;   // "K" or "I"
    std::string anrede;  // "Herr", "Frau", "Eheleute", "Firma", "An"
    std::string vname;
    std::string nname;
    std::string ort;
    bool firm = false;     // ANREDE begins with "Firma" or "An"
    bool sparse = false;   // every optional field empty
    bool hasNote = false;  // MEMO filled
    int contacts = 0;      // rows in AdressG.dbf (firms only)
    std::string linkedTo;  // the other number of its link, empty without one
};

// The customer of row `index` (from 0) of a folder built with `customers` rows.
Customer customerAt(int index, int customers);

// Builds the tables in `folder` (created when missing); existing tables of these names are
// replaced. Returns the customers in row order.
std::vector<Customer> buildCustomerData(const std::string& folder, const CustomerDataSpec& spec);

}  // namespace testdata
