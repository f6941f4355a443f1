#pragma once
// The data of the contract's line of insurance in the cover order: one section per line read
// from the line's detail table (household, liability, life and private pension, legal
// protection, accident, residential building, building savings), and the motor section in
// three parts, each on a page of its own (cover cards and licence; vehicle; occupants,
// special accessories and previous insurance).
//
// Labels stand at column 0 and values at column 7 (motor: 6) in a box 10 cm wide, in Arial 11.
// Amounts carry the contract's currency word. A contract without a detail row prints the
// labels with empty values.

#include <string>

#include "main/reports/recordframe.h"

namespace reports {

struct CoverOrderSection {
    std::string customer;       // ADRESSNR of the contract
    double contractNumber = 0;  // V_NR
    std::string currency;       // "EUR", "DM" ...
    int year = 0;               // the current year (residential building)
};

// The lines of the section of `line` (VERSSPARTE); nothing for a line without one (also
// "Kraftfahrt", whose parts come from addMotorPart). True when the line has a section.
bool addLineSection(RowFlow& flow, std::string_view line, const CoverOrderSection& section);
// Motor part 1, 2 or 3; parts 2 and 3 begin a page of their own.
void addMotorPart(RowFlow& flow, int part, const CoverOrderSection& section);

}  // namespace reports
