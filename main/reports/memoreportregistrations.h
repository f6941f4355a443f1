#pragma once
// The reminder reports under their class names, for the memo window's print commands, which
// start them through the class registry (shell::runDialog) with the memo window as owner. The
// answer is the mode. Arguments by position; the row set is the page's array server handed on
// as a value (grid::asValue), any other value is refused through the error handler and nothing
// prints. Choice texts as the page's boxes show them ("<Alle>" for none); a total left out (nil)
// is summed over the rows.
//
//   RPTMEMOTERMIN, RPTMEMOWV, RPTMEMOTODO,
//   RPTMEMOTERMINLISTEBIS, RPTMEMOWVLISTEBIS, RPTMEMOTODOLISTEBIS
//                     {mode, row set, end date, day symbol, horizon MEMOBISDATUM}
//                     Each reads its own calendar table; the row set, end date and day symbol
//                     are not read. The lists run up to the horizon (left out: the end date).
//   RPTMEMOABLDECK    {mode, row set, insurer, broker, line, end date, day symbol}
//   RPTMEMOGEBURT     {mode, row set, Betreuer, Funktion, end date, day symbol}
//   RPTMEMOKUEND, RPTMEMOABLKUEND
//                     {mode, row set, insurer, broker, line, all, "Eigen", "Fremd",
//                      "ruht-Anwartschaft", "ruht-beitragsfrei", "Stornogefahr", premium total}
//   RPTMEMOSTORNO, RPTMEMOLFDANTRAG, RPTMEMOLFDDECK
//                     {mode, row set, insurer, broker, line, premium total}
//   RPTMEMOPRAEMIE    {mode, row set, insurer, broker, line, premium total, arrears total}
//   RPTMEMOFEHLMAKLER, RPTMEMOFEHLPROT
//                     {mode, row set, Betreuer}
//   RPTMEMOSCHADEN    {mode, row set, insurer, Betreuer, line}
//
// mode 1 prints, 2 opens the print preview, anything else prints nothing.

namespace reports {

void registerMemoReports();

}  // namespace reports
