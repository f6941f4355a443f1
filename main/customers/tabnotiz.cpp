// The history page: free-text notes on a customer or broker, with a date and time stamp button.
#include "main/customers/tabnotiz.h"

#include "framework/notestamp.h"
#include "main/customers/pagerules.h"
#include "platform/dbf/dbserver.h"

namespace customers {

namespace {

using gui::ControlKind;
constexpr gui::FontSpec kTabnotizBold{"MS Sans Serif", 8, true};

// NOTIFY finds TXTMEMO by name and PSHDATUM finds MEMO, so these names must stay in step with the
// code. The button has a picture and no text, which leaves the tooltip as its only explanation in
// words.
constexpr gui::ControlRow kTabnotizRows[] = {
    {.id = 100,
     .kind = ControlKind::FixedText,
     .name = "TXTMEMO",
     .text = "Notizen von",
     .x = 7,
     .y = 5,
     .width = 479,
     .height = 10,
     .font = &kTabnotizBold},
    {.id = 101,
     .kind = ControlKind::MultiLineEdit,
     .name = "MEMO",
     .x = 7,
     .y = 18,
     .width = 479,
     .height = 202},
    {.id = 102,
     .kind = ControlKind::PushButton,
     .name = "PSHDATUM",
     .x = 7,
     .y = 226,
     .width = 22,
     .height = 20,
     .bitmap = "DatTime",
     .tooltip = "fügt in die Notizen das aktuelle Datum ein"},
};

constexpr gui::FormSpec kTabnotizForm{.name = "tabNotiz_vo",
                                      .caption = "Notizen",
                                      .width = 492,
                                      .height = 254,
                                      .font = {"MS Shell Dlg", 8},
                                      .controls = kTabnotizRows};

}  // namespace

TARVIK_COMMAND_TABLE(TABNOTIZ_VO, fw::TABTAB)

const gui::FormSpec& TABNOTIZ_VO::form() {
    return kTabnotizForm;
}

TABNOTIZ_VO::TABNOTIZ_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : fw::TABTAB(owner, id, server) {
    gui::buildForm(*this, kTabnotizForm);
}

// The key equals the name of the button in the form; that match leads from the click to the
// method.
TARVIK_COMMAND_TABLE(TABNOTIZ, TABNOTIZ_VO, {"PSHDATUM", &TABNOTIZ::PSHDATUM})

TABNOTIZ::TABNOTIZ(gui::Window* owner, int id, dbf::DbServer* server)
    : TABNOTIZ_VO(owner, id, server) {}

void TABNOTIZ::LINKSERVER() {
    linkOwnerServer(*this);
}

// The base goes first and its answer is passed on unchanged. The server is tested because the
// caption is built from the record, and a notification may come while none is linked.
bool TABNOTIZ::NOTIFY(dbf::Notification code, const rt::Value& description) {
    const bool answer = TABNOTIZ_VO::NOTIFY(code, description);
    if (isRecordChange(code) && server() != nullptr)
        control("TXTMEMO")->setText("Notizen von " + addressedName(*server()));
    return answer;
}

// Works on the edit and not on the field, so notes typed but not yet stored are kept below the
// stamp.
void TABNOTIZ::PSHDATUM() {
    fw::stampNotes(*control("MEMO"));
}

}  // namespace customers
