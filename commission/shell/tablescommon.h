#pragma once
// Small functions the commission windows share: the change stamps of a row, the German amount
// text of lists and printouts, the descending voucher key, and a few helpers no command uses.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gui/color.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}
namespace rt {
struct ErrorObject;
}

namespace prov {

// The change stamps of the server's current row. Kind "NEU": UNameNeu and UDatumNeu get the
// logged-in user's name (USERNAME of the global value store, trailing blanks removed) and
// today's date, then as "AEND". Kind "AEND": UNameAend and UDatumAend likewise. Any other kind
// writes nothing.
void ANWENDERINFO(dbf::DbServer& server, std::string_view kind);

// The German amount text as every amount is shown: a point before every third integer digit
// from the right ("1.234.567.890,00"), a decimal comma and two decimals whenever decimals > 0
// (cut, not rounded, from the number rounded to two places), "0" or "0,00" for zero. With the
// currency flag, "EUR " in front (currency position 84) or " EUR" behind (any other position). No
// blanks around it.
std::string FORMNUMERIC(double number, int decimals, bool currency, int currencyPosition);

// The descending sort key of a voucher id: 9999999 - id below 9999999, else 9999999.
std::uint32_t SORTABSBELEG(std::uint32_t id);

// The flag of the kind ("FR", "FW", "FN", "FD", "FP") in the first element of the rights list
// whose area is `area`; false when the area is not listed or the kind is none of these. The
// list holds arrays {area symbol, FR, FW, FN, FD, FP}. Unlike the rights check it gives the
// administrator nothing of his own.
bool ZUGANG(const rt::Value& rightsList, std::string_view area, std::string_view kind);

// Opens a new mail to the recipient with subject and body (each without blanks around it)
// through the desktop's mail handler. Subject and body are encoded for the address, so that an
// "&" or "#" in them reaches the mail unchanged. True when the desktop took the request.
bool SENDEMAIL(std::string_view recipient, std::string_view subject, std::string_view body);

// Shows an error object as an information box: "Subsys: ... MethodSelf: ... FuncSym: ...
// CallFuncSym: ..." under the caption of its description. Nothing without an object (answers
// Ok then).
gui::BoxAnswer SHOWERROR(const rt::ErrorObject* error);

// The desktop's colour of a system-colour index, as a brush colour.
gui::Color VOGETSYSCOLOR(int index);

}  // namespace prov
