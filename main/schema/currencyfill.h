#pragma once
// The currency fill: old records from before the currency field was kept hold less than a full
// three-letter code in Waehrung; they are in DEM. No command of the program calls it.

#include <string>

#include "framework/buildcontext.h"

namespace schema {

// What the fill shows of its progress; the window layer hands in its progress dialog.
class FillProgress {
public:
    virtual ~FillProgress() = default;
    virtual void begin(int lowest, int highest, const std::string& caption) = 0;
    virtual void update(int position, const std::string& text) = 0;
    virtual void end() = 0;
};

// Writes "DEM" into every visible record of Vertrag.dbf, Vertragb.dbf, ProtoA.dbf and
// Schaden.dbf (in that order, each in the order of its first index) whose Waehrung, without
// trailing blanks, is shorter than three characters. The progress runs from 1 to the sum of the
// four record counts divided by 100 (at least 1) and moves on with every hundredth record. A
// table that cannot be opened is reported and skipped. progress may be nullptr.
void VERTRAGWAEHRUNGFUELLEN(const BuildContext& ctx, FillProgress* progress = nullptr);

}  // namespace schema
