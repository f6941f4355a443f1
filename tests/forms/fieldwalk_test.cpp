// The form walk: every catalogued form of both programs, built over tables made from the
// declarations as the programs' builders make them. Every control the clerk types text into is
// either tied to the field it stores into (the form's FieldSpec ties, the fields a data window
// binds by name, the bindings a line page declares with its layout) or one of the boxes below
// that store no text of theirs; and each tied box, typed into on a German keyboard with a text
// one longer than its field and with AltGr characters, stores what it shows: nothing is cut.
// TARVIK_FORM_WALK=file writes the list of every control that puts text into a field.

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/commissiontables.h"
#include "framework/maintables.h"
#include "main/lines/linepage.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/tabletext.h"
#include "platform/gui/combobox.h"
#include "platform/gui/control.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/editrules.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"
#include "tests/forms/everyform.h"
#include "tests/support/scratchfolder.h"
#include "tests/support/typing.h"

namespace {

// The table each data window that binds typed boxes by name is shown over, as its window opens
// it (the customer window's pages over the addresses, the broker's over the brokers, ...).
const std::map<std::string, const char*> kFieldwalkBoundTables = {
    {"TABADRESS1_VO", "Adressen.dbf"},
    {"TABBANK_VO", "Adressen.dbf"},
    {"TABBETRIEB_VO", "Adressen.dbf"},
    {"TABFAMILIE_VO", "Adressen.dbf"},
    {"SUBKINDER_VO", "Adressen.dbf"},
    {"TABSTEUERBERATER_VO", "Adressen.dbf"},
    {"TABNOTIZ_VO", "Adressen.dbf"},
    {"TABFIRMA_VO", "Adressen.dbf"},
    {"SUBADRESSE2_VO", "Adressen.dbf"},
    {"SUBKOMMUNIKATION_VO", "Adressen.dbf"},
    {"TABVERMITTLER1_VO", "Vermitt.dbf"},
    {"SUBVERMITTLER_VO", "Vermitt.dbf"},
    {"SUBKOMMUNIKATIONV_VO", "Vermitt.dbf"},
    {"SUBVSANSP_VO", "GesellA.dbf"},
    {"TABHV_VO", "GesellEi.dbf"},
    {"TABBETREUER_VO", "GesellEi.dbf"},
    {"TABGESELL1_VO", "GesellEi.dbf"},
    {"DTATERMIN1_VO", "Datermin.dbf"},
};

// Typed boxes that store no text of theirs into a field of a declared table, by form, with why:
// what the clerk types there is a search term, a condition, a password, a setting kept in a
// settings file, a value shown only; or the box stores the key of an entry of its list
// (gui::chosenKey); or the table is one the dialog is opened over at run time, which holds the
// box to its field itself (gui::limitToField) and stores it by the one rule.
struct FieldwalkUntied {
    const char* form;
    std::vector<const char*> controls;
    const char* why;
};
const std::vector<FieldwalkUntied> kFieldwalkUntied = {
    {"DLGDATEIINFO_VO",
     {"CMBKUNDENNAME", "CMBGESELLSCHAFT", "CMBBETREUER"},
     "the key of an entry of its list"},
    {"DLGDATEIINFO_VO", {"CMBVORLAGETYP"}, "the first letter of a kind of its list"},
    {"DLGDATEIINFO_VO", {"SLEABLAGE", "SLEANZSEITEN"}, "shown only"},
    {"DLGDOKRENAME_VO", {"SLEDOKTITELALT"}, "the title before the rename, shown only"},
    {"DLGVORLAGERENAME_VO", {"SLEVORLAGETITELALT"}, "the title before the rename, shown only"},
    {"DLGMAIL_VO", {"MLENACHRICHT", "SLEABSENDER"}, "handed to the mail program"},
    {"DLGDATENTABELLE_VO", {"SLEEINGABE"}, "the lookup table the dialog is opened over"},
    {"DLGSPALTENWAHL_VO", {"SLENAME"}, "the column layout table of the window it serves"},
    {"DLGTEXTEDIT_VO", {"MLE1"}, "the memo of the text block chosen, which has no width"},
    {"DLGERROROSCODE_VO",
     {"SLEERRORLEVEL", "SLEDOSERROR", "SLEGETDOSERROR", "SLEFERROR", "SLEOS", "SLEFPATHNAME",
      "SLEDEFAULTDIR", "SLEDEFAULT", "SLEPATH", "MLEDOSPATH", "SLEWINDOWSDIRECTORY",
      "SLESYSTEMDIRECTORY", "SLEMODULEFILENAME", "SLECMDLINE"},
     "an error report, shown only"},
    {"DLGPASSWORTABFRAGE_VO", {"SLEPASSWORT1"}, "a password, checked"},
    {"DLGPASSWORTABFRAGEVM_VO", {"SLEVERMITTNR", "SLEPASSWORT1"}, "a password, checked"},
    {"DLGPASSWORTBEARBEITEN_VO",
     {"SLEPASSWORTALT", "SLEPASSWORT1", "SLEPASSWORT2"},
     "a password, stored scrambled"},
    {"DLGPASSWORTEINGABE_VO", {"SLEPASSWORT1", "SLEPASSWORT2"}, "a password, stored scrambled"},
    {"DLGPASSWORT_VO", {"SLEUSERNAME", "SLEPASSWORT"}, "a login, checked"},
    {"DLGPASSWORT2_VO", {"SLEPW1", "SLEPW2"}, "a password, stored scrambled"},
    {"DLGSTAMMANWENDER_VO", {"SLEPASSWORT"}, "a password, stored scrambled"},
    {"TABPFADE_VO", {"SLEPFADORVATH"}, "a folder kept in the settings file"},
    {"TABPFADE_VO", {"MLE1"}, "a hint, shown only"},
    {"TABWERTE_VO", {"SLEHAFTUNGTEXT"}, "kept in the settings file"},
    {"TABEXTRAS_VO", {"SLEURL"}, "kept in the settings file"},
    {"DLGMEMOKALENDER_VO", {"CMBZEITRAUMPERSAUSWAHL"}, "kept in the settings file"},
    {"TABADRESS1_VO", {"CMBFILTER", "CMBGF"}, "a choice that marks, no text stored"},
    {"DLGVERKNUEPFUNG_VO", {"MLE1"}, "a guide, shown only"},
    {"DTASTART_VO", {"MLEBESCHREIBUNG"}, "a description, shown only"},
    {"DLGAUSWERTUNGEN_VO", {"MLEBESCHREIBUNG"}, "a description, shown only"},
    {"DLGFILTERAUSWAHL_VO", {"MLEFILTER"}, "a condition, shown only"},
    {"DLGSELEKTION_VO", {"MLESELEKTION"}, "a condition, shown only"},
    {"_DLGMARGINS",
     {"LEFTMARGINSLE", "RIGHTMARGINSLE", "FIRSTLINESLE", "ALIGNMENTCB"},
     "the paragraph of the document being written"},
    {"DLGVEXPORT_VO", {"CMBBETREUER", "SLEORDNER"}, "what and where to export"},
    {"DLGSCHNELLSUCHE_VO",
     {"SLEPKNACHNAME", "SLEPKKDNR", "SLEPKPLZ", "SLEPKORT", "SLEFKNAME12", "SLEFKANSP", "SLEVTGVNR",
      "SLEVTGORT", "SLESCHADENNR", "SLEINTSCHADENNR", "SLEGESELLNAME", "SLEGESELLANSP",
      "SLEGESELLBETREUER", "SLEBETRNACHNAME"},
     "search terms"},
    {"DLGSUCHADRESSE_VO",
     {"SLEKUNDENNUMMER", "SLENACHNAME", "SLESTRASSE", "SLEPLZ", "SLEORT", "SLEEMAIL"},
     "search terms"},
    {"DLGSEEK_VO", {"SLESUCHBEGRIFF"}, "a search term"},
    {"DLGSEEK2_VO", {"SLESUCHBEGRIFF"}, "a search term"},
    {"DLGSUCHENBELEG_VO", {"SLEBELEGID", "SLEGESBELEGNR"}, "search terms"},
    {"DLGFILTEREIGENE_VO",
     {"SLEVERGLEICH1", "SLEVERGLEICH2", "SLEVERGLEICH3", "SLEVERGLEICH4"},
     "the parts of a condition, stored as the condition"},
    {"DLGSELEKTIONEIGENE_VO",
     {"CMBVERMITTLER", "SLEVERGLEICH1", "SLEVERGLEICH2", "SLEVERGLEICH3", "SLEVERGLEICH4",
      "MLESELEKTION"},
     "the parts of a condition, stored as the condition"},
    {"DLGAUSWERTUNGDATUM_VO",
     {"CMBSTATUS", "CMBMONAT", "CMBSPARTE", "CMBGESELL", "CMBVERMITTLER"},
     "what the evaluation counts"},
};

bool fieldwalkUntied(const std::string& form, const std::string& control) {
    for (const FieldwalkUntied& u : kFieldwalkUntied)
        if (form == u.form)
            for (const char* c : u.controls)
                if (control == c) return true;
    return false;
}

// Whether the clerk types into the control, and the width the clerk is held to (0: none).
struct FieldwalkTyping {
    bool typed = false;
    int width = 0;
};
FieldwalkTyping fieldwalkTyping(const gui::Control& control) {
    if (const auto* edit = dynamic_cast<const gui::SingleLineEdit*>(&control)) {
        if (edit->isReadOnly() || edit->rules().date() || edit->valueType() == 'N' ||
            edit->valueType() == 'D')
            return {};
        const int pictured = int(edit->rules().picture().mask.size());
        const int limit = edit->maxLength();
        return {true, limit > 0 && (pictured == 0 || limit < pictured) ? limit : pictured};
    }
    if (const auto* mle = dynamic_cast<const gui::MultiLineEdit*>(&control))
        return {true, mle->maxLength()};
    if (const auto* box = dynamic_cast<const gui::ComboBox*>(&control); box && box->isEditable())
        return {true, box->maxLength()};
    return {};
}

const schema::TableDecl* fieldwalkTable(const std::string& name) {
    const schema::TableDecl* table = schema::findTable(name);
    return table != nullptr ? table : schema::findCommissionTable(name);
}

// The boxes and notices of the walk, answered as the clerk would, and the program faults.
class FieldwalkDriver : public gui::ModalDriver {
public:
    gui::BoxAnswer messageBox(gui::Window*, const gui::MessageBoxRequest& request) override {
        boxes.push_back(request.text);
        return gui::BoxAnswer::Ok;
    }
    std::optional<std::string> openFile(gui::Window*, const gui::FileRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFile(gui::Window*, const gui::FileRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseFolder(gui::Window*, const os::FolderRequest&) override {
        return std::nullopt;
    }
    using gui::ModalDriver::printerSetup;
    bool printerSetup(gui::Window*, QPrinter&, const std::string&) override { return false; }
    std::optional<gui::Color> chooseColor(gui::Window*, gui::Color) override {
        return std::nullopt;
    }
    int runDialog(gui::DialogWindow&) override { return 0; }
    void programFault(const std::string& what) override { faults.push_back(what); }

    std::vector<std::string> boxes;
    std::vector<std::string> faults;
};

// One control that puts text into a field, and how its window stores it.
struct FieldwalkTie {
    std::string control;
    std::string table;
    std::string field;
    enum class Road { Form, Bound, Line } road = Road::Form;
};

// The characters typed one longer than a field: letters, umlauts and AltGr characters that each
// take one character of a table.
std::string fieldwalkLongText(int characters) {
    static const char32_t kPattern[] = U"Müßig€@~{x}[y]|µ²³Ä";
    std::u32string text;
    for (int i = 0; i < characters; ++i) text += kPattern[i % (std::size(kPattern) - 1)];
    return QString::fromUcs4(text.data(), qsizetype(text.size())).toStdString();
}

TEST(Forms, EveryControlThatStoresTextIsTiedAndStoresWhatItShows) {
    formstest::registerClasses();
    testsupport::ScratchFolder folder("fieldwalk");
    FieldwalkDriver driver;
    const gui::ScopedModalDriver installed(driver);
    std::vector<std::string> faults;
    std::vector<std::string> listed;
    int forms = 0;
    int typedBoxes = 0;
    int typedTexts = 0;
    for (const gui::CatalogForm& entry : formstest::everyForm()) {
        ++forms;
        const std::string form = entry.layoutClass;
        std::map<std::string, std::unique_ptr<dbf::DbServer>> servers;
        gui::Window host;
        std::unique_ptr<gui::Window> window = entry.build(host);
        ASSERT_NE(window, nullptr) << form;

        // The ties of every road the program stores texts by.
        std::vector<FieldwalkTie> ties;
        for (const gui::FieldTie& t : window->fieldTies())
            if (t.control != nullptr && t.table != nullptr && t.field != nullptr)
                ties.push_back({t.control, t.table, t.field, FieldwalkTie::Road::Form});
        if (const auto* page = dynamic_cast<const lines::LinePage*>(window.get()))
            for (const lines::FieldBinding& b : page->bindings().fields)
                if (b.kind == lines::Bind::Text || b.kind == lines::Bind::Choice)
                    ties.push_back(
                        {b.control, page->bindings().table, b.field, FieldwalkTie::Road::Line});
        auto* data = dynamic_cast<gui::DataWindow*>(window.get());
        const auto bound = kFieldwalkBoundTables.find(form);

        // Each table made from its declaration, with one record, and handed to the window.
        const std::string forFolder = folder / form;
        std::filesystem::create_directories(forFolder);
        const auto serverOf = [&](const std::string& name) -> dbf::DbServer* {
            if (auto it = servers.find(rt::upper(name)); it != servers.end())
                return it->second.get();
            const schema::TableDecl* table = fieldwalkTable(name);
            if (table == nullptr) return nullptr;
            std::vector<dbf::FieldSpec> specs;
            for (const schema::FieldDecl& f : table->fields)
                specs.push_back(
                    {std::string(f.name), f.type, std::uint16_t(f.len), std::uint8_t(f.dec)});
            const std::string path = forFolder + "/" + std::string(table->fileName);
            auto server = std::make_unique<dbf::DbServer>();
            if (!dbf::DbServer::create(path, specs) || !server->open(path) || !server->append() ||
                !server->commit())
                return nullptr;
            return (servers[rt::upper(name)] = std::move(server)).get();
        };
        if (bound != kFieldwalkBoundTables.end()) {
            dbf::DbServer* server = serverOf(bound->second);
            ASSERT_NE(server, nullptr) << form << " " << bound->second;
            ASSERT_NE(data, nullptr) << form << " binds by name, but is no data window";
            data->use(server);
            for (gui::Control* c : window->controls()) {
                const int field = data->boundField(*c);
                const std::optional<dbf::FieldSpec> spec = server->fieldInfo(field);
                if (field != 0 && spec && (spec->type == 'C' || spec->type == 'M'))
                    ties.push_back({c->name(), bound->second, server->fieldName(field),
                                    FieldwalkTie::Road::Bound});
            }
        }
        for (FieldwalkTie& tie : ties) {
            dbf::DbServer* server = serverOf(tie.table);
            gui::Control* control = window->control(tie.control);
            if (server == nullptr || server->fieldPos(tie.field) == 0 || control == nullptr) {
                faults.push_back(form + " " + tie.control + " -> " + tie.table + ":" + tie.field +
                                 ": no such control, declared table or field");
                continue;
            }
            if (tie.road == FieldwalkTie::Road::Form)
                gui::tieToFields(*window, *server);
            else if (tie.road == FieldwalkTie::Road::Line)
                gui::limitToField(*control, *server, tie.field);
        }

        // Every box the clerk types text into is tied, or stores no text of its own.
        for (const gui::Control* c : window->controls()) {
            if (!fieldwalkTyping(*c).typed) continue;
            ++typedBoxes;
            bool tied = false;
            for (const FieldwalkTie& t : ties) tied = tied || t.control == c->name();
            if (!tied && !fieldwalkUntied(form, c->name()))
                faults.push_back(form + " " + c->name() +
                                 ": the clerk types into it, and nothing ties it to a field");
        }

        // The typing table over every tied box: one character more than the field holds, and
        // the AltGr characters of a German keyboard; what the window stores is what it shows.
        if (QWidget* frame = window->frameWidget()) frame->show();
        host.show();
        for (const FieldwalkTie& tie : ties) {
            gui::Control* control = window->control(tie.control);
            dbf::DbServer* server = serverOf(tie.table);
            if (control == nullptr || server == nullptr) continue;
            const std::optional<dbf::FieldSpec> spec =
                server->fieldInfo(server->fieldPos(tie.field));
            const FieldwalkTyping typing = fieldwalkTyping(*control);
            listed.push_back(
                form + " " + tie.control + " -> " + tie.table + ":" + tie.field +
                (spec ? " (" + std::string(1, spec->type) + std::to_string(spec->length) + ")"
                      : std::string()));
            if (!spec || !typing.typed || !control->isEnabled()) continue;
            const std::string place = form + " " + tie.control + " (" + tie.field + ")";
            if (spec->type == 'C' && (typing.width <= 0 || typing.width > spec->length)) {
                faults.push_back(place + ": held to " + std::to_string(typing.width) +
                                 " characters, the field holds " + std::to_string(spec->length));
                continue;
            }
            std::vector<std::string> texts;
            if (spec->type == 'C') texts.push_back(fieldwalkLongText(typing.width + 1));
            texts.push_back("„a“ – b…@€");
            for (const std::string& text : texts) {
                control->setText("");
                driver.boxes.clear();
                ++typedTexts;
                // From the start of the box, as a click into an emptied box leaves the caret.
                testsupport::typeInto(*window, tie.control.c_str(), "^H" + text);
                const std::string shown = control->text();
                if (spec->type == 'C' && !dbf::fitsField(shown, spec->length)) {
                    faults.push_back(
                        std::string(place).append(": shows ").append(shown).append(", too wide"));
                    continue;
                }
                // Typed one longer than it holds: every key but the last taken, the last
                // refused. The AltGr characters come as the plain ones the tables hold.
                const bool longCase = &text == &texts.front() && spec->type == 'C';
                const std::string plain = dbf::plainText(text);
                const std::string expected = longCase ? rt::left(text, typing.width) : plain;
                // A box too narrow for all the AltGr characters takes what fits, key by key.
                const bool judged = longCase || typing.width <= 0 ||
                                    dbf::fitsField(plain, std::size_t(typing.width));
                // A picture shapes what is typed (capitals, digits only): it is checked by what
                // it stores, as every box is.
                const auto* edit = dynamic_cast<const gui::SingleLineEdit*>(control);
                const bool pictured = edit != nullptr && !edit->rules().picture().mask.empty();
                if (!pictured && judged && rt::rtrim(shown) != rt::rtrim(expected))
                    faults.push_back(std::string(place)
                                         .append(": typed \"")
                                         .append(text)
                                         .append("\", shows \"")
                                         .append(shown)
                                         .append("\""));
                bool put = false;
                if (tie.road == FieldwalkTie::Road::Bound) {
                    control->setValueChanged(true);
                    put = data != nullptr && data->writeControl(*control);
                } else {
                    put = gui::putControlText(*control, *server, tie.field);
                }
                if (!put || !server->commit()) {
                    faults.push_back(std::string(place).append(": \"").append(shown).append(
                        "\" was not stored"));
                    continue;
                }
                dbf::DbServer reader;
                reader.open(server->path(), true, true);
                reader.goTop();
                const std::string stored = rt::rtrim(reader.fieldText(tie.field));
                if (stored != rt::rtrim(shown))
                    faults.push_back(std::string(place)
                                         .append(": shows \"")
                                         .append(shown)
                                         .append("\", stored \"")
                                         .append(stored)
                                         .append("\""));
            }
        }
        for (const std::string& fault : driver.faults)
            faults.push_back(std::string(form).append(": ").append(fault));
        driver.faults.clear();
        window.reset();
    }
    if (const QString file = qEnvironmentVariable("TARVIK_FORM_WALK"); !file.isEmpty()) {
        if (FILE* out = std::fopen(file.toLocal8Bit().constData(), "w")) {
            for (const std::string& line : listed) std::fprintf(out, "%s\n", line.c_str());
            std::fclose(out);
        }
    }
    EXPECT_EQ(forms, 186);
    EXPECT_GT(typedBoxes, 500);
    EXPECT_GT(typedTexts, 400);
    EXPECT_GT(listed.size(), 500u);
    std::string report;
    for (const std::string& line : faults) report += line + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults of the walk:\n" << report;
}

}  // namespace
