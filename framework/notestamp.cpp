// The date and time stamp of a notes edit.
#include "framework/notestamp.h"

#include <QString>

#include <string>

#include "platform/gui/control.h"
#include "platform/gui/multilineedit.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"

namespace fw {

void stampNotes(gui::Control& notes) {
    // Notes shown read-only (a record another workstation edits) take no stamp either.
    if (const auto* edit = dynamic_cast<const gui::MultiLineEdit*>(&notes);
        (edit != nullptr && edit->isReadOnly()) || notes.heldReadOnly())
        return;
    const std::string stamp = rt::dtoc(rt::today()) + " um " + rt::timeOfDay().text() + " -> ";
    notes.setText(stamp + "\r\n" + notes.text());
    notes.setValueChanged(true);
    notes.setFocus();
    if (auto* edit = dynamic_cast<gui::MultiLineEdit*>(&notes))
        edit->setCaretPosition(int(QString::fromStdString(stamp).size()));
}

}  // namespace fw
