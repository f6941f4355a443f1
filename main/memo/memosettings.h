#pragma once
// The settings of the reminder engine and the rules that read them: the horizon date from
// Memo.ini [Kalender], the notice lead time from [Vertrag] Kuendigung, the switches of the
// fourteen kinds from MemoAus.ini [Katalog], and the month end EOM.

#include <array>
#include <string>
#include <string_view>

#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

// The last day of the month of the date; a value that is no date (or the empty date) counts
// as today.
rt::Date EOM(const rt::Value& date = {});

namespace memo {

// The five horizon keys of Memo.ini [Kalender], as read.
struct HorizonSettings {
    std::string standard;     // "Ja": the last day of the current month
    std::string datum;        // "Ja": the fixed date Datumbis
    std::string datumBis;     // dd.mm.yyyy
    std::string persAuswahl;  // "Ja": today + Auswahl days
    std::string auswahl;      // a number of days
};

// The five keys as they stand in the file (a missing file or key reads as "").
HorizonSettings readHorizonSettings(const std::string& memoIni);

// Standard, then Datum, then PersAuswahl, each when its value (trailing blanks removed) is
// exactly "Ja"; a later rule overrides an earlier one. None: the empty date.
rt::Date horizonDate(const HorizonSettings& settings, rt::Date today);

// "3 Tage" gives 3, "1 Woche" 7, "8 Wochen" 56: the first character as a digit (anything else
// 0), times 7 when the text holds "Woche".
int noticeLeadDays(std::string_view kuendigung);

// A kind is on when its switch, trimmed on both sides and in capitals, is exactly "JA".
bool kindSwitchedOn(std::string_view value);
// The switches of MemoAus.ini [Katalog], index 1 to 14 (index 0 unused); a missing file or key
// switches its kind off.
std::array<bool, 15> readKindSwitches(const std::string& memoAusIni);

// The first start's proposal, written only where nothing was chosen yet, so that the memo
// window counts from day one: every kind switched on (the areas choice's "Alle auswählen")
// while MemoAus.ini [Katalog] holds no switch, and the horizon of the calendar settings'
// "Standard-Einstellung" (the last day of the month) while Memo.ini [Kalender] holds none of
// its three switches. A choice made before is left as it is. True when anything was written.
bool proposeSettings(const std::string& memoIni, const std::string& memoAusIni);

// What the memo window says while it would count nothing: which setting to make when no kind
// is switched on (index 1 to 14) or none of the horizon switches is "Ja"; empty when both are
// set.
std::string missingSettingHint(const std::array<bool, 15>& on, const HorizonSettings& horizon);

// One reminder kind: its number, the text of the lists (the areas choice), the progress step
// and text of its collector, and the title of its row on the overview.
struct KindInfo {
    int kind;
    std::string_view listText;
    int step;
    std::string_view progressText;
    std::string_view overviewText;
};
const std::array<KindInfo, 14>& reminderKinds();

// "Top01" ... "Top14".
std::string switchKey(int kind);

// The section and file names the engine and the memo window share.
inline constexpr std::string_view kMemoIni = "Memo.ini";
inline constexpr std::string_view kMemoAusIni = "MemoAus.ini";
inline constexpr int kProgressSteps = 13;
inline constexpr std::string_view kFirstStepText = "Memodaten werden eingelesen";
inline constexpr std::string_view kProgressCaption = "Memoanzeige vorbereiten...";

}  // namespace memo
