#include "main/documents/editorforms.h"

#include "main/documents/dlgmargins.h"

namespace documents {

void addEditorForms(gui::FormCatalog& forms) {
    // The widest value the fields show.
    forms.push_back({"_DLGMARGINS",
                     gui::withOwner<_DLGMARGINS>,
                     {{"LEFTMARGINSLE", "10.00 cm"}, {"ALIGNMENTCB", "Centre"}}});
}

}  // namespace documents
