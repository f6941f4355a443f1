// The broker window's letter: the general letter filled for the broker, opened in the editor.
#include "main/documents/brokerletter.h"

#include "framework/firmname.h"
#include "main/documents/register.h"
#include "main/documents/wordprocessor.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/runtime/strings.h"
#include "platform/runtime/value.h"

namespace documents {

namespace {

bool isTrue(const rt::Array& a, std::size_t i) {
    return i < a.size() && a[i].isLogic() && a[i].asLogic();
}

}  // namespace

namespace {

// The letter with the text block at that path ("" for none).
FilledLetter brokerLetterWith(gui::Window* caller, dbf::DbServer& brokers,
                              const std::string& textBlock) {
    const fw::TableFolders folders = programFolders();
    GeneralLetter letter;
    letter.templateName = "Brief1.rtf";
    letter.textBlock = textBlock;
    // A chosen template that is gone would leave the letter without its text.
    if (!letter.textBlock.empty() && !os::fileExists(letter.textBlock)) return std::nullopt;
    letter.customerNumber = rt::trim(brokers.fieldText("VERMITTNR"));
    letter.anrede = brokers.fieldText("ANREDE");
    letter.address = {brokers.fieldText("TITEL"), brokers.fieldText("VNAME"),
                      brokers.fieldText("NNAME"), brokers.fieldText("STRASSE"),
                      brokers.fieldText("LAND"),  brokers.fieldText("PLZ"),
                      brokers.fieldText("ORT")};
    letter.lizenznehmer = fw::firmName(folders);
    return RTFREPLACE(caller, letter);
}

}  // namespace

FilledLetter brokerLetter(gui::Window* caller, dbf::DbServer& brokers,
                          const std::string& templatePath) {
    const std::optional<std::string> textBlock =
        documentToUse(caller, templatePath, programFolders(), kTemplateRegisterSource);
    if (!textBlock) return std::nullopt;
    return brokerLetterWith(caller, brokers, *textBlock);
}

gui::Window* startBrokerLetter(gui::Window& caller, dbf::DbServer& brokers,
                               const rt::Value& choice) {
    if (!choice.isArray()) return nullptr;
    const rt::Array& a = *choice.asArray();
    if (!isTrue(a, 0)) return nullptr;
    const std::string path = a.size() > 2 && a[2].isString() ? a[2].asString() : std::string();
    // A template the clerk did not allow is told as such, and no letter is written.
    const std::optional<std::string> textBlock =
        documentToUse(&caller, path, programFolders(), kTemplateRegisterSource);
    if (!textBlock) return nullptr;
    const FilledLetter letter = brokerLetterWith(&caller, brokers, *textBlock);
    if (!letter) {
        gui::infoBox(&caller, "QUENDOR",
                     "Der Brief konnte nicht erstellt werden: die Vorlage fehlt oder die Datei "
                     "ließ sich nicht schreiben.");
        return nullptr;
    }
    return openInWordProcessor(caller, *letter);
}

}  // namespace documents
