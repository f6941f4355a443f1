// The captions that head the columns of the lists: each field a list can show has its German
// caption beside its declaration, and a table the declarations do not hold borrows none.

#include <gtest/gtest.h>

#include <string>

#include "framework/columncaptions.h"
#include "framework/tabbrowser.h"
#include "main/schema/tabledecl.h"

namespace {

// Every field of the data table behind each layout table of column sets can be chosen as a
// column, and the column view of each master-data window lists its own set: each has a caption.
TEST(Captions, EveryFieldAListCanShowHasItsCaption) {
    int layoutTables = 0;
    for (const schema::TableDecl& layout : schema::allTables()) {
        if (layout.columnsOf.empty()) continue;
        ++layoutTables;
        SCOPED_TRACE(std::string(layout.fileName));
        const schema::TableDecl* data = schema::captionedTable(layout.fileName);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->fileName, layout.columnsOf);
        for (const schema::FieldDecl& field : data->fields)
            EXPECT_FALSE(field.caption.empty()) << field.name;
    }
    EXPECT_EQ(layoutTables, 5);
    const struct {
        const char* window;
        const char* table;
    } views[] = {{"DTAADRESS", "Adressen.dbf"},
                 {"DTAVERMITTLER", "Vermitt.dbf"},
                 {"DTAGESELL", "Gesell.dbf"}};
    for (const auto& v : views) {
        const schema::TableDecl& table = schema::declaredTable(v.table);
        for (const std::string& field : fw::TABBROWSER::columnSet(v.window)) {
            const schema::FieldDecl* declared = table.findField(field);
            ASSERT_NE(declared, nullptr) << v.window << " " << field;
            EXPECT_FALSE(declared->caption.empty()) << v.window << " " << field;
        }
    }
}

TEST(Captions, EachTableGivesItsOwnWords) {
    const struct {
        const char* table;
        const char* field;
        const char* caption;
    } cases[] = {
        {"Spalten.dbf", "VERSSPARTE", "Sparte"},
        {"Vertrag.dbf", "SCHADEN", "Schäden offen"},
        {"C:\\Tarvik\\SPALTENS.DBF", "SCHADEN", "Erstmeldung Betrag"},
        {"/daten/SpaltenS.dbf", " versnr ", "Vertrags-Nr."},
        {"AdrTemp.dbf", "KIND2NNAME", "2. Kind Nachname"},
        {"SpaltenA.dbf", "K3FAVWERT", "3. Kind Fam.-Arbeitsvertrag Wert"},
        {"Adressen.dbf", "EHETITEL", "Titel Ehegatte"},
        {"SpaltenV.dbf", "VERMEMAIL1", "E-Mail"},
        {"SpaltenD.dbf", "DOKNR", "Dok.-Nr."},
        {"Gesell.dbf", "HVTEL1", "Telefon"},
        // Fields no list heads keep their name.
        {"Gesell.dbf", "HVFAX", "Hvfax"},
        {"Vertrag.dbf", "SONSTWAS", "Sonstwas"},
        // A table the declarations do not hold is not taken for the contracts.
        {"Unbekannt.dbf", "VERSSPARTE", "Verssparte"},
        {"", "GESELL", "Gesell"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fw::columnCaption(schema::captionedTable(c.table), c.field), c.caption)
            << c.table << " " << c.field;
    EXPECT_EQ(schema::captionedTable("Unbekannt.dbf"), nullptr);
}

}  // namespace
