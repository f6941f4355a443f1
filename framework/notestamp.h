#pragma once
// The stamp button beside a notes edit: today's date and the time at the top of the notes, and
// the clerk back in the notes right behind the stamp to type the note. The button keeps no
// focus, so that a blank typed next goes into the text instead of stamping again.

namespace gui {
class Control;
}  // namespace gui

namespace fw {

// "17.03.2026 um 10:15 -> " and a line break put in front of the notes' text; the notes count as
// changed by the user, take the focus, and the caret stands at the end of the stamp's line.
// Read-only notes are left as they are.
void stampNotes(gui::Control& notes);

}  // namespace fw
