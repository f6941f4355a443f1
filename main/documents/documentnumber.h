#pragma once
// The running numbers of new documents: one row of DokName.dbf per owner, initials and year
// holds the last number drawn. A new document of the customer, insurer or broker in front (the
// value-store key DOKNAMENEU) is proposed as stem + "_" + four-digit number, in the owner
// kind's folder below the program folder; the stem's blanks (the padding of its parts, a
// part that is blank) are left out of the name.

#include <string>

namespace documents {

struct DocumentNumber {
    std::string folder;  // "Texte/Kunden/", "Texte/Gesell/", "Texte/Vermitt/"; "" for none
    std::string name;    // "200001MW2004_0001"; "" for none
};

// Draws the next number for the key ("K" + customer number + initials + year, "G" + insurer
// number + short code + year, "B" or "V" + broker number + initials + year). Any other key
// draws nothing. The row is read, counted up and written under the table's lock, so that two
// windows (or workstations) never draw the same number; when the lock cannot be had the
// document gets no number.
DocumentNumber drawDocumentNumber(const std::string& programFolder, const std::string& key);

}  // namespace documents
