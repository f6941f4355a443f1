// The family page of the customer window: partner, children, memberships and the household picture.
#include "main/customers/tabfamilie.h"

#include "framework/dlgdatentabelle.h"
#include "main/customers/dtaadress.h"
#include "main/customers/lookupfill.h"
#include "main/customers/pagerules.h"
#include "main/customers/subkinder.h"
#include "main/shell/programvariables.h"
#include "main/shell/sharedlists.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/strings.h"

namespace customers {

namespace {

using gui::ControlKind;
constexpr gui::FontSpec kTabfamilieBold{"MS Sans Serif", 8, true};
constexpr const char* kTabfamilieEdit = "SLESELECTION0";
// The columns follow from each other: 62 + 84 = 146 ends the customer column and the partner's
// starts 4 further on. The partner's box ends at 148 + 88 = 236 and the children's box starts at
// 240.
constexpr int kCust = 62;      // customer column
constexpr int kPartner = 150;  // partner column
constexpr int kColW = 84;
// Used twice, for the placeholder row 109 and for the real panel in the constructor, so both move
// together.
constexpr int kChildrenX = 242;
constexpr int kChildrenY = 20;

// The height is a parameter because "Fam.-Arbeits- vertrag" needs two lines, 16 instead of 8. The
// width of 56 ends the labels at 60, where the customer's box begins.
#define TARVIK_LABEL(i, t, yy, h)                                                      \
    {                                                                                  \
        .id = (i), .kind = ControlKind::FixedText, .text = (t), .x = 4, .y = (yy) + 2, \
        .width = 56, .height = (h)                                                     \
    }
// The style is passed in so that one macro serves both the edits that are only shown and those
// that can be typed in.
#define TARVIK_EDIT(i, nm, xx, yy, w, s)                                                    \
    {                                                                                       \
        .id = (i), .kind = ControlKind::SingleLineEdit, .name = (nm), .x = (xx), .y = (yy), \
        .width = (w), .height = 12, .style = (s), .className = kTabfamilieEdit              \
    }
// All pictures stand in one strip at the top, y 2 and height 16; only the place and width differ.
#define TARVIK_PIC(i, nm, b, xx, w)                                                   \
    {                                                                                 \
        .id = (i), .kind = ControlKind::FixedBitmap, .name = (nm), .x = (xx), .y = 2, \
        .width = (w), .height = 16, .bitmap = (b)                                     \
    }
// The text may be null: FAV and EHEFAV stand without one, and a separate "Wert" text follows them.
#define TARVIK_CHECK(i, nm, t, xx, yy, w)                                                          \
    {                                                                                              \
        .id = (i), .kind = ControlKind::CheckBox, .name = (nm), .text = (t), .x = (xx), .y = (yy), \
        .width = (w), .height = 10                                                                 \
    }

// Used for rows 100 to 106, the customer's title, names, birth date, status and profession, which
// this page only shows. The partner's counterparts can be edited.
constexpr auto kRO = gui::style::ReadOnly;

// The pictures overlap on purpose. Child c stands at 24 + 6 * (c - 1), so child 5 is at 48, and
// the boy and the girl of one child share that place; FIRMA, 26 wide from x 4, covers the man, the
// woman and the first child's place. NOTIFYBITMAPS chooses which are seen. Row 109 merely marks
// the place of the children's panel.
constexpr gui::ControlRow kTabfamilieRows[] = {
    TARVIK_EDIT(100, "TITEL", kCust, 34, kColW, kRO),
    TARVIK_EDIT(101, "VNAME", kCust, 48, kColW, kRO),
    TARVIK_EDIT(102, "NNAME", kCust, 62, kColW, kRO),
    TARVIK_EDIT(103, "GEBDAT", kCust, 76, 50, kRO),
    TARVIK_EDIT(104, "BSTATUS1", kCust, 90, kColW, kRO),
    TARVIK_EDIT(105, "BSTATUS2", kCust, 104, kColW, kRO),
    TARVIK_EDIT(106, "BERUF", kCust, 118, kColW, kRO),
    TARVIK_LABEL(107, "Titel:", 34, 8),
    TARVIK_LABEL(108, "Nachname:", 62, 8),
    {.id = 109,
     .kind = ControlKind::CustomControl,
     .name = "SUBKINDER",
     .x = kChildrenX,
     .y = kChildrenY,
     .width = 248,
     .height = 170},
    TARVIK_LABEL(110, "Verein", 132, 8),
    TARVIK_LABEL(111, "Verband", 146, 8),
    TARVIK_LABEL(112, "Hobby", 160, 8),
    TARVIK_LABEL(113, "Fam.-Arbeits- vertrag", 172, 16),
    TARVIK_EDIT(114, "VEREIN", kCust, 132, kColW, 0),
    TARVIK_EDIT(115, "VERBAND", kCust, 146, kColW, 0),
    TARVIK_EDIT(116, "HOBBY", kCust, 160, kColW, 0),
    TARVIK_CHECK(117, "FAV", nullptr, kCust, 176, 10),
    TARVIK_EDIT(118, "FAVWERT", kCust + 34, 175, 50, 0),
    TARVIK_EDIT(119, "INNUNG", kCust, 192, kColW, 0),
    TARVIK_EDIT(120, "EAMT", kCust, 206, kColW, 0),
    TARVIK_EDIT(121, "EKKAT", kCust, 220, 50, 0),
    TARVIK_CHECK(122, "CHKMIT_VERS", "mitversichert", kPartner + 20, 4, 66),
    {.id = 123,
     .kind = ControlKind::ComboBox,
     .name = "EHETITEL",
     .x = kPartner,
     .y = 34,
     .width = 70,
     .height = 12,
     .style = gui::style::Editable},
    {.id = 124,
     .kind = ControlKind::PushButton,
     .name = "PSHTITEL",
     .text = "...",
     .x = kPartner + 72,
     .y = 34,
     .width = 12,
     .height = 12},
    TARVIK_EDIT(125, "EHEGATTE", kPartner, 48, kColW, 0),
    TARVIK_EDIT(126, "EHENNAME", kPartner, 62, kColW, 0),
    TARVIK_LABEL(127, "Vorname:", 48, 8),
    TARVIK_LABEL(128, "Geb.-Dat:", 76, 8),
    TARVIK_EDIT(129, "EHEGEBDAT", kPartner, 76, 50, 0),
    TARVIK_LABEL(130, "BStatusA:", 90, 8),
    {.id = 131,
     .kind = ControlKind::ComboBox,
     .name = "BBSTATUS1",
     .x = kPartner,
     .y = 90,
     .width = kColW,
     .height = 12},
    TARVIK_LABEL(132, "BStatusB:", 104, 8),
    {.id = 133,
     .kind = ControlKind::ComboBox,
     .name = "BBSTATUS2",
     .x = kPartner,
     .y = 104,
     .width = kColW,
     .height = 12},
    TARVIK_LABEL(134, "Beruf:", 118, 8),
    // The partner's profession is typed freely; no list of professions is offered.
    {.id = 135,
     .kind = ControlKind::ComboBox,
     .name = "BBERUF",
     .x = kPartner,
     .y = 118,
     .width = kColW,
     .height = 12,
     .style = gui::style::Editable},
    {.id = 136,
     .kind = ControlKind::FixedText,
     .text = "Wert",
     .x = kCust + 13,
     .y = 177,
     .width = 20,
     .height = 8},
    TARVIK_LABEL(137, "Innung", 192, 8),
    TARVIK_LABEL(138, "Ehrenamt", 206, 8),
    TARVIK_LABEL(139, "EK-Kat. >", 220, 8),
    TARVIK_EDIT(140, "EHEVEREIN", kPartner, 132, kColW, 0),
    TARVIK_EDIT(141, "EHEVERBAND", kPartner, 146, kColW, 0),
    TARVIK_EDIT(142, "EHEHOBBY", kPartner, 160, kColW, 0),
    TARVIK_CHECK(143, "EHEFAV", nullptr, kPartner, 176, 10),
    {.id = 144,
     .kind = ControlKind::FixedText,
     .text = "Wert",
     .x = kPartner + 13,
     .y = 177,
     .width = 20,
     .height = 8},
    TARVIK_EDIT(145, "EHEFAVWERT", kPartner + 34, 175, 50, 0),
    TARVIK_EDIT(146, "EHEINNUNG", kPartner, 192, kColW, 0),
    TARVIK_EDIT(147, "EHEEAMT", kPartner, 206, kColW, 0),
    TARVIK_EDIT(148, "EHEEKKAT", kPartner, 220, 50, 0),
    TARVIK_CHECK(149, "WIRTBRIEF", "Wirtschaftsbrief", 412, 206, 76),
    TARVIK_CHECK(150, "SCARD", "Servicecard", 412, 220, 76),
    {.id = 151,
     .kind = ControlKind::GroupBox,
     .text = "Kunde/Interessent",
     .x = kCust - 2,
     .y = 22,
     .width = kColW + 4,
     .height = 214,
     .font = &kTabfamilieBold},
    {.id = 152,
     .kind = ControlKind::GroupBox,
     .text = "Lebenspartner",
     .x = kPartner - 2,
     .y = 22,
     .width = kColW + 4,
     .height = 214,
     .font = &kTabfamilieBold},
    {.id = 153,
     .kind = ControlKind::GroupBox,
     .text = "Kinder",
     .x = kChildrenX - 2,
     .y = 10,
     .width = 252,
     .height = 182,
     .font = &kTabfamilieBold},
    TARVIK_PIC(154, "FIRMA", "Firma", 4, 26),
    TARVIK_PIC(155, "TARVIKMANN", "TarvikMann", 4, 10),
    TARVIK_PIC(156, "TARVIKFRAU", "TarvikFrau", 14, 10),
    TARVIK_PIC(157, "TARVIKKIND1M", "TarvikBoy", 24, 6),
    TARVIK_PIC(158, "TARVIKKIND1W", "TarvikGirl", 24, 6),
    TARVIK_PIC(159, "TARVIKKIND2W", "TarvikGirl", 30, 6),
    TARVIK_PIC(160, "TARVIKKIND2M", "TarvikBoy", 30, 6),
    TARVIK_PIC(161, "TARVIKKIND3W", "TarvikGirl", 36, 6),
    TARVIK_PIC(162, "TARVIKKIND3M", "TarvikBoy", 36, 6),
    TARVIK_PIC(163, "TARVIKKIND4W", "TarvikGirl", 42, 6),
    TARVIK_PIC(164, "TARVIKKIND5W", "TarvikGirl", 48, 6),
    TARVIK_PIC(165, "TARVIKKIND4M", "TarvikBoy", 42, 6),
    TARVIK_PIC(166, "TARVIKKIND5M", "TarvikBoy", 48, 6),
    {.id = 167,
     .kind = ControlKind::GroupBox,
     .text = "Immobilienbesitz",
     .x = kChildrenX - 2,
     .y = 196,
     .width = 166,
     .height = 40,
     .font = &kTabfamilieBold},
    TARVIK_CHECK(168, "IMMOSELBST", "selbstbewohnt", kChildrenX + 4, 208, 76),
    TARVIK_CHECK(169, "IMMOVERM", "vermietet", kChildrenX + 84, 208, 76),
    TARVIK_CHECK(170, "IMMOZVERK", "zum Verkauf", kChildrenX + 4, 220, 76),
    TARVIK_CHECK(171, "IMMOZVERM", "zum vermieten", kChildrenX + 84, 220, 76),
};

#undef TARVIK_LABEL
#undef TARVIK_EDIT
#undef TARVIK_PIC
#undef TARVIK_CHECK

constexpr gui::FormSpec kTabfamilieForm{.name = "tabFamilie_vo",
                                        .caption = "Familie",
                                        .width = 492,
                                        .height = 254,
                                        .font = {"MS Sans Serif", 8},
                                        .controls = kTabfamilieRows};

// The check boxes the page writes itself, with their fields.
constexpr std::pair<const char*, const char*> kChecks[] = {
    {"CHKMIT_VERS", "MIT_VERS"},  {"WIRTBRIEF", "WIRTBRIEF"}, {"SCARD", "SCARD"},
    {"IMMOSELBST", "IMMOSELBST"}, {"IMMOVERM", "IMMOVERM"},   {"IMMOZVERK", "IMMOZVERK"},
    {"IMMOZVERM", "IMMOZVERM"},
};

}  // namespace

TARVIK_COMMAND_TABLE(TABFAMILIE_VO, fw::TABTAB)

const gui::FormSpec& TABFAMILIE_VO::form() {
    return kTabfamilieForm;
}

// Builds the form and then puts the real children's panel where the form only has a placeholder.
// The panel takes over the placeholder's id 109 and gets the owner's server, as the page itself is
// not linked yet.
TABFAMILIE_VO::TABFAMILIE_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : fw::TABTAB(owner, id, server) {
    const gui::DialogUnits units = gui::buildForm(*this, kTabfamilieForm);
    gui::Control* place = control("SUBKINDER");
    // Hidden, not removed, so the placeholder remains among the controls and does not show beside
    // the panel.
    place->hide();
    children_ = std::make_unique<SUBKINDER>(this, 109, ownerDb(owner));
    // The constants are dialog units, and the origin is set in the converted measure that
    // buildForm returned for this form. Passing 242 and 20 directly would misplace the panel.
    children_->setOrigin({units.x(kChildrenX), units.y(kChildrenY)});
    children_->show();
}

// Defined here because children_ deletes a SUBKINDER, and that needs the complete type, which
// subkinder.h supplies to this file.
TABFAMILIE_VO::~TABFAMILIE_VO() = default;

// PSHTITEL is also the name of the "..." button beside the partner's title. TITELREFRESH belongs
// to no control; it can be called by name to fill the title list again.
TARVIK_COMMAND_TABLE(TABFAMILIE, TABFAMILIE_VO, {"PSHTITEL", &TABFAMILIE::PSHTITEL},
                     {"TITELREFRESH", &TABFAMILIE::TITELREFRESH})

TABFAMILIE::TABFAMILIE(gui::Window* owner, int id, dbf::DbServer* server)
    : TABFAMILIE_VO(owner, id, server), codes_(familyProfessionCodes()) {
    // The title list is filled before the page has a server, which works because it comes from a
    // table of its own and not from the customer's record.
    TITELREFRESH();
    control<gui::SingleLineEdit>("EHEGATTE")->setPicture(textPicture(30));
    // A picture of 35 X accepts any character in 35 places, whereas the first name uses the shared
    // text picture with 30.
    control<gui::SingleLineEdit>("EHENNAME")->setPicture(std::string(35, 'X'));
    auto* groups = control<gui::ComboBox>("BBSTATUS1");
    // The profession groups are a list shared beyond this page; they are read only if nobody has
    // filled them yet.
    if (BERUFSGRUPPENNAMEN.empty()) BERUFEEINLESEN();
    for (const std::string& g : BERUFSGRUPPENNAMEN) groups->addItem(g);
    // At creation the page is not yet on the server: read the lists' state through the owner.
    if (dbf::DbServer* db = ownerDb(owner)) {
        groups->setText(db->fieldTrimmed("BBSTATUS1"));
        // The same steps as in LISTBOXXFUELLEN, without the clearing, as the list is still new.
        // The entries depend on the group stored in BBSTATUS1, and the text is set last, after the
        // entries exist.
        auto* list = control<gui::ComboBox>("BBSTATUS2");
        for (const std::string& e : statusBEntries(db->fieldText("BBSTATUS1"), codes_))
            list->addItem(e);
        list->setText(db->fieldTrimmed("BBSTATUS2"));
    }
}

// Only links the page; its contents follow in NOTIFY with the record change.
void TABFAMILIE::LINKSERVER() {
    linkOwnerServer(*this);
}

// The base class goes first and its answer is returned unchanged. The order below matters little
// between the steps, but all of them need the server, hence the early return.
bool TABFAMILIE::NOTIFY(dbf::Notification code, const rt::Value& description) {
    const bool answer = TABFAMILIE_VO::NOTIFY(code, description);
    using N = dbf::Notification;
    if (server() == nullptr) return answer;
    if (code == N::IntentToMove) {
        // Here only the enabled state and the panel's mode are set; lists, check boxes and
        // pictures wait for the record change.
        setFirmState();
    } else if (isRecordChange(code)) {
        setFirmState();
        // The entries of BBSTATUS2 belong to the record's BBSTATUS1, so another record usually
        // needs another list.
        LISTBOXXFUELLEN();
        // Box and field are looked up separately because the names can differ: CHKMIT_VERS shows
        // the field MIT_VERS. BUTTONCLICK writes along the same table, so a box added there is
        // both shown and stored.
        for (const auto& [box, field] : kChecks)
            control(box)->setValue(rt::Value(server()->fieldGet(field).asLogic()));
        NOTIFYBITMAPS();
    }
    return answer;
}

// Expects a linked server. The loop works both ways, so a private customer after a firm gets all
// controls back, and the children's panel is switched to the matching mode in the same call.
void TABFAMILIE::setFirmState() {
    const bool firm = isFirmCustomer(*server());
    for (gui::Control* c : controls()) c->setEnabled(!firm);
    if (firm)
        children().FIRMA();
    else
        children().FAMILIE();
}

// Stores a clicked check box and then announces a record change, which brings the whole page up to
// date.
void TABFAMILIE::BUTTONCLICK(const gui::ControlEvent& event) {
    TABFAMILIE_VO::BUTTONCLICK(event);
    dbf::DbServer* db = server();
    // The children panel's buttons reach the page too; they are the panel's own business.
    if (db == nullptr || event.control == nullptr || &event.control->owner() != this) return;
    const std::string name = event.name();
    // A click on a button that is not in the table, such as PSHTITEL, writes nothing here but
    // still reaches the notification below.
    for (const auto& [box, field] : kChecks)
        if (name == box) db->fieldPut(field, rt::Value(control(box)->value().asLogic()));
    // Must come after the write: NOTIFY sets the boxes from the fields, so notifying first would
    // put back the old tick.
    db->notify(dbf::Notification::RecordChange);
}

// Keeps the partner's salutation EHEG in step with the first name while it is being typed.
// TABBETRIEB::letterFor later builds the spouse's letter from that field.
void TABFAMILIE::EDITCHANGE(const gui::ControlEvent& event) {
    TABFAMILIE_VO::EDITCHANGE(event);
    dbf::DbServer* db = server();
    // A page shown read-only (another workstation edits the customer; the window says so before
    // the page is made read-only) writes nothing.
    const auto* window = dynamic_cast<const DTAADRESS*>(owner());
    if (db == nullptr || READONLY() || (window != nullptr && window->lockedElsewhere()) ||
        event.name() != "EHEGATTE")
        return;
    // The name as typed decides: the record receives it only when the edit is left, and a
    // partner entered for the first time must not keep a blank salutation.
    const std::string partner = rt::alltrim(control("EHEGATTE")->text());
    const std::string anrede = db->fieldText("ANREDE");
    // An emptied name stores four blanks, as long as "Herr" and "Frau", and so clears the old
    // salutation. Otherwise a customer with "Herr" gets the partner "Frau", and any other
    // salutation gives "Herr".
    const char* eheg = partner.empty() ? "    " : beginsWith(anrede, "Herr") ? "Frau" : "Herr";
    db->fieldPut("EHEG", rt::Value(eheg));
}

// Stores the choice from either status list and derives the profession number BBERUFNR from both
// texts.
void TABFAMILIE::LISTBOXSELECT(const gui::ControlEvent& event) {
    TABFAMILIE_VO::LISTBOXSELECT(event);
    dbf::DbServer* db = server();
    const std::string name = event.name();
    if (db == nullptr || (name != "BBSTATUS1" && name != "BBSTATUS2")) return;
    // If the text cannot be put into the field, the method stops, so that no number is stored for
    // a status the record did not take.
    if (!gui::putControlText(*control(name), *db, name, rt::alltrim(control(name)->text()))) return;
    const std::string code =
        GETBERUFNR(control("BBSTATUS1")->text(), control("BBSTATUS2")->text(), codes_);
    db->fieldPut("BBERUFNR", rt::Value(code));
    // Only the group decides which entries BBSTATUS2 offers. The refill reads the group from the
    // record, which is why it has to follow the write above.
    if (name == "BBSTATUS1") LISTBOXXFUELLEN();
}

void TABFAMILIE::LISTBOXXFUELLEN() {
    // Before the page is linked the owner's server stands in; with neither there is nothing to
    // fill from and the list stays as it is.
    dbf::DbServer* db = server() != nullptr ? server() : ownerDb(owner());
    if (db == nullptr) return;
    auto* list = control<gui::ComboBox>("BBSTATUS2");
    // Without this, the entries of the former group would remain in front of the new ones.
    list->clear();
    for (const std::string& e : statusBEntries(db->fieldText("BBSTATUS1"), codes_))
        list->addItem(e);
    // Shows the stored status again after the entries have been replaced.
    list->setText(db->fieldTrimmed("BBSTATUS2"));
}

// Sets the strip of pictures from marital status, salutation and children. It uses the server
// untested, so callers make sure there is one, as NOTIFY does.
void TABFAMILIE::NOTIFYBITMAPS() {
    dbf::DbServer& db = *server();
    const std::string fmst = db.fieldText("FMST");
    const std::string anrede = db.fieldText("ANREDE");
    auto show = [this](const char* name, bool on) { control(name)->setVisible(on); };
    // Compares only the beginnings, so text or padding after them does not matter. Four blanks, no
    // status entered, count as single too.
    const bool single = beginsWith(fmst, "ledig") || beginsWith(fmst, "    ") ||
                        beginsWith(fmst, "verw.") || beginsWith(fmst, "getr.");
    if (single) {
        struct Adults {
            const char* anrede;
            bool man, woman, firm;
        };
        // The first matching line decides: "Frau" with "ledig" shows the woman alone, "Eheleute"
        // shows both adults, "Firma" the firm picture, and "An" none of the three.
        constexpr Adults kAdults[] = {{"Herr", true, false, false},
                                      {"Frau", false, true, false},
                                      {"Eheleute", true, true, false},
                                      {"Firma", false, false, true},
                                      {"An", false, false, false}};
        for (const Adults& a : kAdults) {
            if (!beginsWith(anrede, a.anrede)) continue;
            show("TARVIKMANN", a.man);
            show("TARVIKFRAU", a.woman);
            show("FIRMA", a.firm);
            break;
        }
    } else {
        // With any other marital status the couple is shown, whatever the salutation says.
        show("TARVIKMANN", true);
        show("TARVIKFRAU", true);
        show("FIRMA", false);
    }
    // Field and control names are built from the number: for child 3, KIND3 holds the name,
    // KIND3GESCH the sex, and TARVIKKIND3M and TARVIKKIND3W are the pictures. A name and "m" show
    // the boy; a name with anything else, a blank included, shows the girl; without a name both
    // are hidden.
    for (int c = 1; c <= 5; ++c) {
        const std::string k = std::to_string(c);
        const bool named = !db.fieldTrimmed("KIND" + k).empty();
        const bool boy = beginsWith(db.fieldText("KIND" + k + "GESCH"), "m");
        control("TARVIKKIND" + k + "M")->setVisible(named && boy);
        control("TARVIKKIND" + k + "W")->setVisible(named && !boy);
    }
}

void TABFAMILIE::PSHTITEL() {
    // The dialog is created with new and not kept by the page; deleteWhenDestroyed makes it free
    // itself, so it must not be deleted here as well.
    auto* dialog = new fw::DLGDATENTABELLE(this, "TITEL", {PROGRAMMPFAD});
    dialog->deleteWhenDestroyed();
    dialog->show();
}

void TABFAMILIE::TITELREFRESH() {
    // Called by the constructor and through the command table. EHETITEL is editable, so a title
    // missing from the table can still be typed.
    fillLookupList(*control<gui::ComboBox>("EHETITEL"), "TabTitel.dbf", "TabTitel.ntx");
}

}  // namespace customers
