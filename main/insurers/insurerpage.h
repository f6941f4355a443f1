#pragma once
// What the pages of the insurer window share: the window's two servers (the working insurer
// list DB, to which a shown page links, and the agency records DBA), the find-or-create of the
// agency record of the row in front, the filling of the edits the forms tie to the agency record
// (FormSpec::fields) from it, and the writing of such an edit into its field.
//
// Filling an edit reports a change like typing does. Pages fill under a guard (Filling) and
// write only changes made by the user, so looking at an insurer never alters its stored data,
// whatever the edit's picture or width.

#include <span>
#include <string>

#include "framework/tabtab.h"
#include "main/customers/pagerules.h"
#include "platform/gui/form.h"
#include "platform/runtime/value.h"

namespace insurers {

// The insurer window as its pages see it.
class InsurerHost {
public:
    virtual ~InsurerHost() = default;
    virtual dbf::DbServer* DBA() const = 0;
    virtual const std::string& CSPARTE() const = 0;
    virtual void CSPARTE(const std::string& code) = 0;
};

// The edit rows of the insurer forms.
constexpr gui::ControlRow editRow(int id, const char* name, int x, int y, int width,
                                  const char* picture = nullptr, std::uint32_t style = 0) {
    return {.id = id,
            .kind = gui::ControlKind::SingleLineEdit,
            .name = name,
            .x = x,
            .y = y,
            .width = width,
            .height = 12,
            .style = style,
            .picture = picture,
            .className = "SLESELECTION0"};
}
constexpr gui::ControlRow textRow(int id, const char* name, const char* text, int x, int y,
                                  int width, const gui::FontSpec* font = nullptr) {
    return {.id = id,
            .kind = gui::ControlKind::FixedText,
            .name = name,
            .text = text,
            .x = x,
            .y = y,
            .width = width,
            .height = 8,
            .font = font};
}
constexpr gui::ControlRow bitmapRow(int id, const char* name, const char* bitmap, int x, int y,
                                    std::uint32_t style = 0) {
    return {.id = id,
            .kind = gui::ControlKind::FixedBitmap,
            .name = name,
            .x = x,
            .y = y,
            .width = 14,
            .height = 12,
            .style = style,
            .bitmap = bitmap};
}
constexpr gui::ControlRow groupRow(int id, const char* name, const char* text, int x, int y,
                                   int width, int height, const gui::FontSpec* font = nullptr) {
    return {.id = id,
            .kind = gui::ControlKind::GroupBox,
            .name = name,
            .text = text,
            .x = x,
            .y = y,
            .width = width,
            .height = height,
            .font = font};
}
constexpr gui::ControlRow buttonRow(int id, const char* name, const char* text, int x, int y,
                                    int width, int height = 14) {
    return {.id = id,
            .kind = gui::ControlKind::PushButton,
            .name = name,
            .text = text,
            .x = x,
            .y = y,
            .width = width,
            .height = height};
}
// Element n (from 0) of a choice array is a true logic value.
bool choiceElement(const rt::Value& choice, std::size_t n);

inline constexpr gui::FontSpec kBold{"MS Sans Serif", 8, true};

class InsurerPage : public fw::TABTAB {
    TARVIK_COMMANDS
public:
    InsurerPage(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);

    using fw::TABTAB::LINKSERVER;
    // Uses the window's DB and sends it "record changed", so that the page fills itself.
    void LINKSERVER() override;

    // The window's working insurer list and agency records (nullptr while there is none).
    dbf::DbServer* list() const;
    dbf::DbServer* agencies() const;
    InsurerHost* host() const;

    // Stands DBA on the agency record of the row in front, appending one when missing.
    void GESELLAANLEGEN();

    void MOUSEMOVE(const gui::MouseEvent& event) override;
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;

    bool filling() const { return filling_ > 0; }

protected:
    struct Filling {
        explicit Filling(InsurerPage& p) : page(p) { ++page.filling_; }
        ~Filling() { --page.filling_; }
        InsurerPage& page;
    };
    // Fills each edit the form ties to a field of the agency record (FormSpec::fields) from
    // that field, under the guard, and holds it to the field's width; a tied combo box is
    // filled by its page.
    void fillEdits();
    // Writes the tied control of the event into its agency field when the user changed it;
    // true when the event came from one of them.
    bool writeEdit(const gui::ControlEvent& event);
    // "<SPARTE as stored>:" in TXTSPARTE.
    void showCategory(const std::string& text);

    customers::HoverLinks links_;

private:
    int filling_ = 0;
};

}  // namespace insurers
