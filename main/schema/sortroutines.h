#pragma once
// Routines that store a table physically in the order of a key, so that users who search it
// from the top (the text-block tables have no index) meet the records in that order. No
// command of the program calls them.
//
// Each copies the table's visible records in key order into the work table of a table
// replacement beside the table, checks that every record arrived, and only then puts the copy
// in the table's place (memo file and kept index included, under the table's change marker); a
// copy that did not arrive whole is reported and removed, and the table stays as it was. Records
// marked as deleted are not carried over. There is no limit on the number of records.

#include "framework/buildcontext.h"

namespace schema {

// Risiko.dbf in Risikonr order then Risiko.ntx built anew with it.
void SORTRISIKODBF(const BuildContext& ctx);
// PDeckA.dbf in "Sparte+VersSparte+Gesell" order (temporary index PDeckA.ntx).
void SORTPDECKADBF(const BuildContext& ctx);
// ProtbezA.dbf in "VersSparte" order (temporary index ProtbezA.ntx).
void SORTPROTBEZADBF(const BuildContext& ctx);
// Protbezi.dbf in "VersSparte+Gesell" order (temporary index Protbezi.ntx).
void SORTPROTBEZIDBF(const BuildContext& ctx);

}  // namespace schema
