// The predefined colours by number and the colouring of a grid cell by its text.

#include "framework/commission/fwwincolstandard.h"

#include <QLineEdit>

#include "framework/slestandard.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/strings.h"

namespace fwc {

gui::Color predefinedColor(int number) {
    static constexpr gui::Color kColors[] = {{0, 0, 0},     {0, 0, 255},    {0, 255, 255},
                                             {0, 255, 0},   {255, 0, 255},  {255, 0, 0},
                                             {255, 255, 0}, {255, 255, 255}};
    // The range test comes before the indexing, so -1 or 8 never reaches the eight-entry table.
    return number >= 0 && number < 8 ? kColors[number] : gui::colors::black;
}

CellLook DRAWCELL(std::string_view cellText, const CellBrushOwner& window) {
    // The first byte is compared unsigned, so bytes from 0x80 up count as after "D" instead of as
    // negative numbers. "E1" (69 > 68) is coloured; "D9" and a text with a leading blank are not,
    // while a small "a" (97) is.
    if (!cellText.empty() && static_cast<unsigned char>(cellText.front()) > 'D')
        return {predefinedColor(4), window.BRUSHGREEN()};
    return {gui::Color{1, 1, 1}, window.BRUSHWHITE()};
}

std::unique_ptr<gui::SingleLineEdit> GETEDITOBJECT(gui::Window& owner, int id,
                                                   const gui::Rect& rect, std::string_view cellText,
                                                   const std::optional<dbf::FieldSpec>& spec) {
    auto edit = std::make_unique<gui::SingleLineEdit>(owner, id);
    edit->setGeometry(rect);
    if (spec) {
        edit->setValueType(spec->type);
        // Only a character field with a positive length limits the typing; for other types the
        // spec's length is not applied here.
        if (spec->type == 'C' && spec->length > 0) edit->setMaxLength(spec->length);
    }
    edit->setOverwrite(true);
    // The cast gives null for a missing widget or one of another class, and the frame is then left
    // as it is.
    if (auto* line = qobject_cast<QLineEdit*>(edit->widget())) line->setFrame(false);
    if (fw::editLook().EDITFONT) edit->setFont(*fw::editLook().EDITFONT);
    edit->setText(rt::rtrim(cellText));
    return edit;
}

}  // namespace fwc
