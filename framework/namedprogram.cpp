// A program a file of the office names: asked about, opened, read and started as confirmed.
#include "framework/namedprogram.h"

#include <cstring>
#include <optional>
#include <set>
#include <utility>

#include "framework/confirmedplaces.h"
#include "framework/namedplaces.h"
#include "platform/folder/programfile.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/programstart.h"

namespace fw {

namespace {

std::string programQuoted(std::string_view text) {
    return "„" + std::string(text) + "“";
}

// What the clerk is told about the program before the question.
enum class Standing {
    New,        // never confirmed here
    Earlier,    // confirmed by an earlier version, which kept its place only
    Changed,    // confirmed, but what stands there now is not what was confirmed
    Meanwhile,  // allowed in this call, but exchanged while the question was open
};

struct ProgramQuestion {
    Standing standing = Standing::New;
    std::string place;
    // The file a symbolic link at the place leads to; empty when none stands there.
    std::string linkedFile;
    // The place, or where it leads, lies in the office's folders.
    bool inOffice = false;
};

bool clerkAllows(const ProgramRequest& request, const ProgramQuestion& question) {
    gui::MessageBoxRequest box;
    box.kind = gui::BoxKind::Question;
    box.buttons = gui::BoxButtons::YesNo;
    box.defaultButton = gui::BoxAnswer::No;
    box.title = "Programm starten";
    const std::string source = request.source.empty() ? std::string("Eine Datei dieses Büros")
                                                      : std::string(request.source);
    box.text = source + " nennt ein Programm, das gestartet werden soll:\r\n\r\n" +
               commandText(question.place, request.arguments) + "\r\n\r\n";
    switch (question.standing) {
        case Standing::New:
            box.text +=
                "Dieses Programm wurde an diesem Arbeitsplatz noch nicht zum Starten "
                "bestätigt.";
            break;
        case Standing::Earlier:
            box.text +=
                "Es wurde an diesem Arbeitsplatz früher zum Starten bestätigt, ohne dass "
                "sein Inhalt festgehalten wurde; eine Bestätigung gilt jetzt nur für den "
                "Inhalt, der dort steht.";
            break;
        case Standing::Changed:
            box.text +=
                "Dieses Programm wurde geändert, seit es an diesem Arbeitsplatz zum "
                "Starten bestätigt wurde.";
            break;
        case Standing::Meanwhile:
            box.text +=
                "Dieses Programm wurde geändert, während die Frage danach offen war; gefragt "
                "wird jetzt nach dem, was dort steht.";
            break;
    }
    if (!question.linkedFile.empty())
        box.text +=
            "\r\n\r\nAn seiner Stelle steht eine symbolische Verknüpfung; gestartet würde " +
            programQuoted(question.linkedFile) + ".";
    if (question.inOffice)
        box.text +=
            "\r\n\r\nEs liegt in den Ordnern dieses Büros: jeder Arbeitsplatz des Büros "
            "kann es ändern.";
    box.text += "\r\n\r\nSoll es gestartet werden?\r\n\r\nBei „Nein“ wird nichts gestartet.";
    return gui::modalDriver().messageBox(request.owner, box) == gui::BoxAnswer::Yes;
}

ProgramStart refusedStart(std::string refusal) {
    ProgramStart start;
    start.outcome = ProgramStart::Outcome::Refused;
    start.refusal = std::move(refusal);
    return start;
}

ProgramStart notStarted(const std::string& place) {
    return refusedStart("Das Programm " + programQuoted(place) + " wurde nicht gestartet.");
}

// Why the program opened at its file is not started; nothing when it may be read.
std::optional<ProgramStart> openingRefused(const os::OpenedProgram& opened) {
    const std::string file = programQuoted(opened.path);
    switch (opened.problem) {
        case os::EntryProblem::None:
            if (opened.executable) return std::nullopt;
            return refusedStart("Das Programm " + file +
                                " ist nicht ausführbar; es wurde nicht gestartet.");
        case os::EntryProblem::Missing: {
            ProgramStart start;
            start.outcome = ProgramStart::Outcome::NotFound;
            return start;
        }
        case os::EntryProblem::Link:
            return refusedStart("Das Programm " + file +
                                " führt über mehr als eine symbolische Verknüpfung (zuletzt " +
                                programQuoted(opened.link) + "); es wurde nicht gestartet.");
        case os::EntryProblem::NotRegular:
            return refusedStart(file + " ist keine gewöhnliche Datei; es wurde nicht gestartet.");
        case os::EntryProblem::NotPlainName:
            return refusedStart("Der Name " + file +
                                " nennt keine Programmdatei; es wurde nichts gestartet.");
        default:
            break;
    }
    return refusedStart("Das Programm " + file + " kann nicht geöffnet werden (" +
                        std::strerror(opened.error) + "); es wurde nicht gestartet.");
}

}  // namespace

std::string commandText(std::string_view program, const std::vector<std::string>& arguments) {
    std::string text = programQuoted(program);
    for (const std::string& argument : arguments) text += " " + programQuoted(argument);
    return text;
}

ProgramStart startNamedProgram(const OfficeFolders& office, const ProgramRequest& request) {
    const NamedPlace place = placeNamed(request.stored, office, OfficePart::Program);
    if (place.where == NamedPlace::Where::None) return {};
    if (place.where == NamedPlace::Where::Refused) return refusedStart(place.why);
    const auto inOffice = [&office](const std::string& path) {
        return placeNamed(path, office).where == NamedPlace::Where::Inside;
    };
    // What the clerk confirmed at the place, read once it matters: not for a program of the
    // office that is not there.
    std::optional<ConfirmedPlaces> confirmed;
    std::optional<ProgramIdentity> known;
    bool earlier = false;
    const auto readConfirmed = [&] {
        if (confirmed) return;
        confirmed.emplace(office.tableFolders(), ConfirmedFor::Programs);
        known = confirmed->program(place.path);
        earlier = known && known->digest.empty();
        if (earlier) known.reset();
    };
    if (place.where == NamedPlace::Where::Outside) readConfirmed();
    // The outside places the clerk allowed in this call before anything looked at them.
    std::set<std::string> allowed;
    // Whether `known` is what the clerk allowed in this call, not yet kept.
    bool allowedNow = false;
    // The office's own folders, what the clerk allowed, and what was confirmed with its content.
    const auto mayLook = [&](const std::string& path) {
        return inOffice(path) || allowed.contains(path) ||
               (known && (known->place == path || known->file == path));
    };
    // Each round opens and reads the program anew; a round that does not start it asked the
    // clerk, so there are never more rounds than answers.
    for (;;) {
        bool allowedUnseen = false;
        if (!mayLook(place.path)) {
            if (!clerkAllows(request,
                             {earlier ? Standing::Earlier : Standing::New, place.path, {}, false}))
                return notStarted(place.path);
            allowed.insert(place.path);
            allowedUnseen = true;
        }
        os::OpenedProgram opened = os::openProgramFile(place.path);
        std::string file = place.path;
        if (opened.problem == os::EntryProblem::Link) {
            readConfirmed();
            // The path the link names as the disk names it: a backslash there is no separator.
            const NamedPlace linked = opened.leadsTo.find('\\') == std::string::npos
                                          ? placeNamed(opened.leadsTo, office)
                                          : NamedPlace{};
            if (linked.where != NamedPlace::Where::Inside &&
                (linked.where != NamedPlace::Where::Outside || linked.path != opened.leadsTo))
                return notStarted(place.path);
            file = linked.path;
            if (!mayLook(file)) {
                const Standing standing = allowedNow ? Standing::Meanwhile
                                          : known    ? Standing::Changed
                                          : earlier  ? Standing::Earlier
                                                     : Standing::New;
                if (!clerkAllows(request, {standing, place.path, file, inOffice(place.path)}))
                    return notStarted(place.path);
                allowed.insert(file);
                allowedUnseen = true;
            }
            opened = os::openProgramFile(file);
        }
        if (std::optional<ProgramStart> refused = openingRefused(opened)) return *refused;
        readConfirmed();
        std::string why;
        const std::optional<os::ProgramToStart> program = os::readProgram(std::move(opened), &why);
        if (!program) return refusedStart(why + " Es wurde nicht gestartet.");
        // A script's interpreter is started by its name when the script starts: one in the
        // office's folders, or one named without its full path, could be exchanged by any
        // workstation without a question.
        if (program->script.valid() &&
            (program->interpreter.empty() || program->interpreter.front() != '/' ||
             inOffice(program->interpreter)))
            return refusedStart(
                "Das Programm " + programQuoted(file) + " wird von " +
                (program->interpreter.empty() ? std::string("keinem Programm")
                                              : programQuoted(program->interpreter)) +
                " ausgeführt, das nicht außerhalb der Ordner dieses Büros mit vollem Pfad "
                "genannt ist; es wurde nicht gestartet.");
        const ProgramIdentity now{place.path, file, program->digest};
        if (allowedUnseen || (known && *known == now)) {
            // What the clerk allowed is kept; where it cannot be, this start goes ahead all the
            // same, as the clerk said.
            if (allowedUnseen || allowedNow) confirmed->confirmProgram(now);
            ProgramStart start;
            start.outcome = os::startProgramFile(*program, request.arguments)
                                ? ProgramStart::Outcome::Started
                                : ProgramStart::Outcome::Failed;
            return start;
        }
        const Standing standing = allowedNow ? Standing::Meanwhile
                                  : known    ? Standing::Changed
                                  : earlier  ? Standing::Earlier
                                             : Standing::New;
        if (!clerkAllows(request, {standing, place.path, file == place.path ? std::string() : file,
                                   inOffice(place.path) || inOffice(file)}))
            return notStarted(place.path);
        // Started in the next round only while the program read anew is the one the box named.
        known = now;
        allowedNow = true;
    }
}

}  // namespace fw
