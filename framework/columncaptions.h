#pragma once
// The German caption of a list column that shows a data field: the word the windows and the
// data sheets use for the field (the contract dialog's "Sparte", "Gesellschaft",
// "Vertrags-Nr."), never the field's name. Each field's caption stands beside the field in its
// table's declaration; the lists and printouts of the stored column sets and the column-view
// pages head their columns with it.

#include <string>
#include <string_view>

#include "framework/tableschema.h"

namespace fw {

// The caption of the field as the table's declaration gives it. A field without one (or no
// table at all) keeps its name with only its first letter in capitals ("Sonstwas").
std::string columnCaption(const schema::TableDecl* table, std::string_view field);

}  // namespace fw
