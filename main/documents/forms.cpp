// Lists the documents' forms, with their widest sample texts, for the catalogue of forms.
#include "main/documents/forms.h"

#include "main/documents/dlgdateiinfo.h"
#include "main/documents/dlgdokloeschen.h"
#include "main/documents/dlgdokrename.h"
#include "main/documents/dlgmargins.h"
#include "main/documents/dlgmail.h"
#include "main/documents/dlgvergleich.h"
#include "main/documents/dlgvexport.h"
#include "main/documents/tabdokumente.h"

namespace documents {

// Appends one entry per form: its name, a withOwner instance for its class and, where given, pairs
// of control name and sample text. The entries are added without looking for earlier ones, so a
// catalogue passed both here and to addEditorForms gets _DLGMARGINS from each.
void addForms(gui::FormCatalog& forms) {
    // The word processor's paragraph dialog, with the widest values its fields show.
    forms.push_back({"_DLGMARGINS",
                     gui::withOwner<_DLGMARGINS>,
                     {{"LEFTMARGINSLE", "10.00 cm"}, {"ALIGNMENTCB", "Centre"}}});
    // Without a third element the entry names no sample texts.
    forms.push_back({"DLGDATEIINFO_VO", gui::withOwner<DLGDATEIINFO_VO>});
    forms.push_back({"TABDOKUMENTE_VO",
                     gui::withOwner<TABDOKUMENTE_VO>,
                     {{"TXTNAME", "Firma Mustermann GmbH &"}}});
    forms.push_back({"DLGDOKRENAME_VO", gui::withOwner<DLGDOKRENAME_VO>});
    forms.push_back({"DLGVORLAGERENAME_VO", gui::withOwner<DLGVORLAGERENAME_VO>});
    // The sample is keyed by the control's name, so renaming RDBALLE in the form means renaming it
    // here too.
    forms.push_back({"DLGDOKLOESCHEN_VO",
                     gui::withOwner<DLGDOKLOESCHEN_VO>,
                     {{"RDBALLE", "Alle Dokumente zur Gesellschaft löschen?"}}});
    forms.push_back({"DLGMAIL_VO",
                     gui::withOwner<DLGMAIL_VO>,
                     {{"TXTANREDEI", "Sehr geehrter Herr Prof. Dr. Mustermann-Lüdenscheid,"}}});
    forms.push_back({"DLGVERGLEICH_VO", gui::withOwner<DLGVERGLEICH_VO>});
    // The _VO base is listed because its constructor takes just an owner, while DLGVEXPORT also
    // needs the table folders. The sample has six digits on both sides of the slash, so a longer
    // progress text needs a longer sample.
    forms.push_back({"DLGVEXPORT_VO",
                     gui::withOwner<DLGVEXPORT_VO>,
                     {{"TXTHINWEIS", "Exportiere VKranken bearbeite Satz: 100000/100000"}}});
}

}  // namespace documents
