#pragma once
// The German caption of a list column that shows a data field: the word the windows and the
// data sheets use for the field (the contract dialog's "Sparte", "Gesellschaft",
// "Vertrags-Nr."), never the field's name. The lists and printouts of the stored column sets
// and the column-view pages head their columns with it.

#include <string>
#include <string_view>

namespace fw {

// The caption of the field of the table named by a file name or a path: a data table
// ("Vertrag.dbf", "Schaden.dbf", "Adressen.dbf" or "AdrTemp.dbf", "Vermitt.dbf", "Gesell.dbf",
// "DokVW.dbf") or the layout table of its column sets ("Spalten.dbf", "SpaltenS.dbf",
// "SpaltenA.dbf", "SpaltenV.dbf", "SpaltenD.dbf"); any other name: the contracts. A field the
// table does not know keeps its name with only its first letter in capitals ("Sonstwas").
std::string columnCaption(std::string_view table, std::string_view field);

}  // namespace fw
