// The working insurer list GesTemp.dbf, built whole or not at all, and its agency records.
#include "main/insurers/workinglist.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "framework/officefolder.h"
#include "main/shell/globalstore.h"
#include "main/shell/sharedlists.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace insurers {

namespace {

// A file of this process beside the target, made and removed through the folder's handle, so
// that two workstations building at the same moment never write into each other's file. Removed
// when it goes, unless it was put in place.
class Scratch {
public:
    Scratch(const os::Folder& folder, const char* stem)
        : folder_(folder), name_(std::string(stem) + "_" + std::to_string(::getpid()) + ".dbf") {}
    ~Scratch() { removeMade(); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& name() const { return name_; }
    std::string path() const { return folder_.pathOf(name_); }
    // The file now at the name is the one this run made.
    void made() {
        const std::optional<struct stat> there = folder_.entry(name_);
        inode_ = there ? static_cast<std::uint64_t>(there->st_ino) : 0;
    }
    // Renamed over target; the scratch name is gone.
    bool putInPlace(std::string_view target, std::string& why) {
        if (!makeRoomFor(folder_, target) || !folder_.renameTo(name_, folder_, target)) {
            why = "„" + folder_.pathOf(target) + "“ kann nicht ersetzt werden (" +
                  std::strerror(errno) + ").";
            return false;
        }
        inode_ = 0;
        return true;
    }
    void removeMade() {
        if (inode_ != 0) folder_.removeOwn(name_, inode_);
        inode_ = 0;
    }

    // Whatever else than a file of the program's own stands at the name of a file the program
    // writes (a link, a FIFO, a folder, a second name of another file) is set aside and named;
    // false when it stays.
    static bool makeRoomFor(const os::Folder& folder, std::string_view name) {
        const std::optional<struct stat> there = folder.entry(name);
        if (!there || (S_ISREG(there->st_mode) && there->st_nlink == 1)) return true;
        return !folder.setAsideTold(name).empty();
    }

private:
    const os::Folder& folder_;
    std::string name_;
    std::uint64_t inode_ = 0;
};

BuildResult failed(const std::string& what, const std::string& reason = {}) {
    BuildResult r;
    r.ok = false;
    r.error = "Die Gesellschaftsliste konnte nicht aufgebaut werden: " + what +
              (reason.empty() ? std::string(".") : "\n" + reason);
    return r;
}

bool regularFile(const os::Folder& folder, std::string_view name) {
    const std::optional<struct stat> there = folder.entry(name);
    return there && S_ISREG(there->st_mode);
}

}  // namespace

BuildResult EIGENEEINLESEN(const std::string& folder) {
    std::string why;
    const std::optional<os::Folder> at = fw::officeFolder(folder, &why);
    if (!at) return failed("Das Programmverzeichnis lässt sich nicht öffnen", why);
    const std::string list = os::joinPath(folder, "GesTemp.dbf");
    BuildResult result;
    // The working list is the program's own: what else stands at its name is set aside first.
    Scratch::makeRoomFor(*at, "GesTemp.dbf");
    if (regularFile(*at, "GesTemp.dbf")) {
        dbf::DbServer probe;
        if (!probe.open(list, false)) {
            // Someone works on the list: it is used as it stands.
            if (regularFile(*at, "GesTemp.ntx")) {
                EINLESENGESELLSCHAFTEN();
                return result;
            }
        } else {
            probe.close();
        }
    }
    Scratch scratch(*at, "GesTemp");
    if (!at->entry("Gesell.dbf"))
        return failed("Die Datei Gesell.dbf fehlt im Programmverzeichnis");
    if (!Scratch::makeRoomFor(*at, scratch.name()) ||
        !at->copy("Gesell.dbf", *at, scratch.name(), &why))
        return failed("Gesell.dbf konnte nicht kopiert werden", why);
    scratch.made();
    {
        dbf::DbServer building;
        if (!building.open(scratch.path(), false))
            return failed("Die neue Liste lässt sich nicht öffnen");
        const std::string own = os::joinPath(folder, "GesellEi.dbf");
        if (at->entry("GesellEi.dbf")) {
            dbf::DbServer source;
            if (!source.open(own, true, true)) {
                building.close();
                return failed("GesellEi.dbf lässt sich nicht öffnen");
            }
            const bool appended = building.appendFrom(source);
            source.close();
            if (!appended) {
                building.close();
                return failed("Die eigenen Gesellschaften konnten nicht übernommen werden");
            }
        }
        if (!building.close()) return failed("Die neue Liste konnte nicht geschrieben werden");
    }
    if (!scratch.putInPlace("GesTemp.dbf", why))
        return failed("GesTemp.dbf konnte nicht ersetzt werden", why);
    dbf::DbServer indexed;
    if (!indexed.open(list, false) ||
        !indexed.createIndex(os::joinPath(folder, "GesTemp.ntx"), "Gesell+Sparte"))
        return failed("Der Index GesTemp.ntx konnte nicht erstellt werden");
    indexed.close();
    result.rebuilt = true;
    EINLESENGESELLSCHAFTEN();
    return result;
}

bool writeBackOwnInsurers(dbf::DbServer& list, const std::string& folder, std::string& error) {
    if (!list.used()) return true;
    std::string why;
    const std::optional<os::Folder> at = fw::officeFolder(folder, &why);
    bool ok = at.has_value();
    std::optional<Scratch> scratch;
    if (ok) {
        scratch.emplace(*at, "GesellEi");
        ok = Scratch::makeRoomFor(*at, scratch->name());
    }
    // The list's rows as written, read through a server of their own: the window's list keeps
    // its position and its category filter.
    list.commit();
    dbf::DbServer rows;
    ok = ok && rows.open(list.path(), true, true);
    if (ok) {
        rows.setFilter([](dbf::DbServer& t) { return t.fieldGet("EIGENE").asLogic(); }, "EIGENE");
        ok = rows.copyTo(scratch->path());
        rows.close();
        if (ok) scratch->made();
    }
    if (ok) ok = scratch->putInPlace("GesellEi.dbf", why);
    if (ok) {
        dbf::DbServer own;
        ok = own.open(os::joinPath(folder, "GesellEi.dbf"), false) &&
             own.createIndex(os::joinPath(folder, "GesellEi.ntx"), "GesNr");
        own.close();
    }
    if (!ok) {
        error = "Die eigenen Gesellschaften konnten nicht in GesellEi.dbf gesichert werden." +
                (why.empty() ? std::string() : "\n" + why);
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
