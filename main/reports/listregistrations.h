#pragma once
// The print choices, lists and record sheets of this folder under their class names, for the
// windows that open them through the class registry (serviceregistry.h):
//   DLGDRUCKAUSWAHL1   {count}                        customer print choice -> ADRUCKAUSWAHL
//   DLGDRUCKVERTRAEGE  {marked count, kind symbol}    contract print choice -> ADRUCKAUSWAHL
//   DLGDRUCKVERMITTLER {count}                        broker print choice
//   DLGDRUCKPROTOKOLL  {}                             protocol print choice
//   DLGDRUCKTERMIN     {}                             calendar print range
//   RPTRISIKO          {mode}
//   RPTLISTEADRESS     {mode, column set, kind}       over the owner's server
//   RPTLISTEVERTRAG    {mode, table path, name, column set, kind, all, selection, line}
//   RPTADRESS1         {mode, choice}                 over the owner's server
// A print choice hands its array to its owner only when one of its buttons built one; a
// dialog closed by the close box or Escape answers 0 and leaves the owner's choice as it was.

namespace reports {

void registerListReports();

}  // namespace reports
