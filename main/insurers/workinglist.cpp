// The working insurer list GesTemp.dbf, built whole or not at all, and its agency records.
#include "main/insurers/workinglist.h"

#include <unistd.h>

#include "main/shell/globalstore.h"
#include "main/shell/sharedlists.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/oserror.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace insurers {

namespace {

// A file name of this process beside the target, so that two workstations building at the same
// moment never write into each other's file.
std::string scratchName(const std::string& folder, const char* stem) {
    return os::joinPath(folder, std::string(stem) + "_" + std::to_string(::getpid()) + ".dbf");
}

void removeScratch(const std::string& path) {
    if (os::fileExists(path)) os::deleteFile(path);
}

BuildResult failed(const std::string& what, const std::string& scratch) {
    removeScratch(scratch);
    const std::string& reason = os::lastError();
    BuildResult r;
    r.ok = false;
    r.error = "Die Gesellschaftsliste konnte nicht aufgebaut werden: " + what +
              (reason.empty() ? std::string(".") : "\n" + reason);
    return r;
}

}  // namespace

BuildResult EIGENEEINLESEN(const std::string& folder) {
    const std::string list = os::joinPath(folder, "GesTemp.dbf");
    BuildResult result;
    if (os::fileExists(list)) {
        dbf::DbServer probe;
        if (!probe.open(list, false)) {
            // Someone works on the list: it is used as it stands.
            if (os::fileExists(os::joinPath(folder, "GesTemp.ntx"))) {
                EINLESENGESELLSCHAFTEN();
                return result;
            }
        } else {
            probe.close();
        }
    }
    const std::string scratch = scratchName(folder, "GesTemp");
    if (!os::fileExists(os::joinPath(folder, "Gesell.dbf")))
        return failed("Die Datei Gesell.dbf fehlt im Programmverzeichnis", scratch);
    if (!os::copyFile(os::joinPath(folder, "Gesell.dbf"), scratch))
        return failed("Gesell.dbf konnte nicht kopiert werden", scratch);
    {
        dbf::DbServer building;
        if (!building.open(scratch, false))
            return failed("Die neue Liste lässt sich nicht öffnen", scratch);
        const std::string own = os::joinPath(folder, "GesellEi.dbf");
        if (os::fileExists(own)) {
            dbf::DbServer source;
            if (!source.open(own, true, true)) {
                building.close();
                return failed("GesellEi.dbf lässt sich nicht öffnen", scratch);
            }
            const bool appended = building.appendFrom(source);
            source.close();
            if (!appended) {
                building.close();
                return failed("Die eigenen Gesellschaften konnten nicht übernommen werden",
                              scratch);
            }
        }
        if (!building.close())
            return failed("Die neue Liste konnte nicht geschrieben werden", scratch);
    }
    if (!os::moveFile(scratch, list, true))
        return failed("GesTemp.dbf konnte nicht ersetzt werden", scratch);
    dbf::DbServer indexed;
    if (!indexed.open(list, false) ||
        !indexed.createIndex(os::joinPath(folder, "GesTemp.ntx"), "Gesell+Sparte"))
        return failed("Der Index GesTemp.ntx konnte nicht erstellt werden", scratch);
    indexed.close();
    result.rebuilt = true;
    EINLESENGESELLSCHAFTEN();
    return result;
}

bool writeBackOwnInsurers(dbf::DbServer& list, const std::string& folder, std::string& error) {
    if (!list.used()) return true;
    const std::string scratch = scratchName(folder, "GesellEi");
    // The list's rows as written, read through a server of their own: the window's list keeps
    // its position and its category filter.
    list.commit();
    dbf::DbServer rows;
    bool ok = rows.open(list.path(), true, true);
    if (ok) {
        rows.setFilter([](dbf::DbServer& t) { return t.fieldGet("EIGENE").asLogic(); }, "EIGENE");
        ok = rows.copyTo(scratch);
        rows.close();
    }
    const std::string target = os::joinPath(folder, "GesellEi.dbf");
    if (ok) ok = os::moveFile(scratch, target, true);
    if (ok) {
        dbf::DbServer own;
        ok = own.open(target, false) &&
             own.createIndex(os::joinPath(folder, "GesellEi.ntx"), "GesNr");
        own.close();
    }
    if (!ok) {
        removeScratch(scratch);
        const std::string& reason = os::lastError();
        error = "Die eigenen Gesellschaften konnten nicht in GesellEi.dbf gesichert werden." +
                (reason.empty() ? std::string() : "\n" + reason);
    }
    return ok;
}

bool agencyMatches(dbf::DbServer& list, dbf::DbServer& agencies) {
    if (!agencies.used() || agencies.eof()) return false;
    return rt::trim(agencies.fieldText("GESELL")) == rt::trim(list.fieldText("GESELL")) &&
           rt::trim(agencies.fieldText("SPARTE")) == rt::trim(list.fieldText("SPARTE"));
}

bool GESELLAANLEGEN(dbf::DbServer& list, dbf::DbServer& agencies) {
    if (!list.used() || !agencies.used() || list.eof()) return false;
    const std::string name = rt::trim(list.fieldText("GESELL"));
    // The whole stored name: "Alpen" must not land on "Alpenland".
    agencies.seek(rt::Value(rt::padR(name, 15)));
    for (int looked = 0; looked < 100 && !agencies.eof(); ++looked) {
        if (rt::trim(agencies.fieldText("GESELL")) != name) break;
        if (agencyMatches(list, agencies)) return false;
        agencies.skip(1);
    }
    if (!agencies.append()) return false;
    for (const char* field : {"GESNR", "GESELL", "GKURZ", "SPARTE"})
        agencies.fieldPut(field, list.fieldGet(field));
    // The new row is not kept locked: the pages and other workstations write it.
    agencies.commit();
    agencies.unlock();
    return true;
}

bool GESELLDOPPEL(const std::string& folder) {
    dbf::DbServer agencies;
    if (!agencies.open(os::joinPath(folder, "GesellA.dbf"), false)) return false;
    // The table's own indexes stay open, so that the pack keeps them right.
    for (const char* index : {"GesellA.ntx", "GesellA2.ntx"})
        if (os::fileExists(os::joinPath(folder, index)))
            agencies.setIndex(os::joinPath(folder, index));
    if (!agencies.createIndex(os::joinPath(folder, "Ges100.ntx"), "GesNr+Gesell+Sparte"))
        return false;
    agencies.setOrder(agencies.orderCount());
    std::string previous;
    bool first = true;
    for (agencies.goTop(); !agencies.eof(); agencies.skip(1)) {
        const std::string key = rt::trim(agencies.fieldText("GESNR")) + "|" +
                                rt::trim(agencies.fieldText("GESELL")) + "|" +
                                rt::trim(agencies.fieldText("SPARTE"));
        if (!first && key == previous) {
            agencies.deleteRecord();
            continue;
        }
        previous = key;
        first = false;
    }
    const bool packed = agencies.pack();
    agencies.close();
    return packed;
}

std::string categoryCode(const std::string& entry) {
    if (entry == "Krankenversicherer") return "KV";
    if (entry == "Lebensversicherer") return "LV";
    if (entry == "Investmentgesellschaften") return "Invest";
    if (entry == "Sachversicherer") return "Sach";
    if (entry == "Bausparkassen") return "Bausp";
    return {};
}

std::string categoryCaption(const std::string& code) {
    if (code == "KV") return "Krankenversicherungsgesellschaften";
    if (code == "LV") return "Lebensversicherungsgesellschaften";
    if (code == "Invest") return "Investmentgesellschaften";
    if (code == "Sach") return "Sachversicherungsgesellschaften";
    if (code == "Bausp") return "Bausparkassen";
    return "Gesellschaften";
}

void setCategoryFilter(dbf::DbServer& list, const std::string& code) {
    list.clearFilter();
    // Record 1 of the shipped list is its placeholder row (no name): neither the grid nor the
    // record commands ever show it.
    const auto placeholder = [](dbf::DbServer& t) {
        return t.recNo() == 1 && rt::trim(t.fieldGet("GESELL").asString()).empty();
    };
    if (code.empty()) {
        list.setFilter([placeholder](dbf::DbServer& t) { return !placeholder(t); },
                       "!(RECNO() == 1 .AND. EMPTY(GESELL))");
        return;
    }
    list.setFilter(
        [code, placeholder](dbf::DbServer& t) {
            return !placeholder(t) && rt::equalsPrefix(t.fieldGet("SPARTE").asString(), code);
        },
        "SPARTE = \"" + code + "\"");
}

void setDocumentKeys(dbf::DbServer& list) {
    if (!list.used() || list.eof()) return;
    const std::string gesnr = list.fieldText("GESNR");
    GETSETGLOBAL("TERMINADRESSE", rt::Value("G " + gesnr + " " + list.fieldText("GESELL")));
    GETSETGLOBAL("DOKAUFRUF", rt::Value("G" + gesnr));
    GETSETGLOBAL("DOKNAMENEU", rt::Value("G" + gesnr + list.fieldText("GKURZ") +
                                         std::to_string(rt::today().year())));
}

}  // namespace insurers
