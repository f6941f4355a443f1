#pragma once
// An office for the tests of a restore killed at any step, and of the start of either program
// after it: in the program folder the main program's customer table (with its memo file) and in
// its "Prov/" the commission program's scheme table, each in its declared structure with every
// declared index, and a letter; in a backup folder the weekday backup of the same
// office in another state. The restore runs in a process of its own over a file system that
// ends it at the n-th rename or folder sync, as a kill there would (the copies, the swap and the
// index run all rename).

#include <QObject>

#include <cstdint>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/modalscript.h"
#include "tests/support/scratchfolder.h"

namespace restoreoffice {

class Office {
public:
    Office(std::filesystem::path program, std::filesystem::path backup);

    // Writes the backup ("gesichert": six records a table) and then the live office ("live":
    // four records a table with other values and keys), every declared index built, and the
    // log the restore writes into; keeps a copy of the program folder for reset().
    void write();
    // The program folder as write() left it, whatever is in it now.
    void reset() const;

    // DATENRESTORE of the backup in a process of its own (restore_killed, restorekilled.cpp)
    // that dies at the n-th rename or folder sync (0: never). Its exit code: 9 killed, 0
    // restored, 1 the restore failed, 3 a box or an error came up; -1 when it ended otherwise.
    int restoreAndDie(int renameToDieAt, int folderSyncToDieAt) const;
    // How that restore answers its question about documents outside the data folders ("ja" or
    // "nein"); empty (the default): it is asked none.
    void answerOutsideQuestion(std::string answer) { outsideAnswer_ = std::move(answer); }

    // Whether the restore died after it had put every file in place: the journal holds the
    // index run's plan and the restore did not end.
    bool diedAfterItsCommitPoint() const;

    // The message of the restore's entry in the backup log, "" when the log has none.
    std::string restoreLogMessage() const;

    // "gesichert" or "live" when every file the restore brings back is as on that side; else
    // which file is on which side.
    std::string side() const;

    // What is wrong below the program folder, one line each: a table or index that the table
    // engine's full check finds fault with (an index of the replaced data included), a
    // missing index, and anything a restore leaves (a hidden file or folder, a work file, a
    // table's change marker with a dirty slot). Empty when all is sound.
    std::string problems() const;

    const std::filesystem::path& program() const { return program_; }

private:
    std::filesystem::path program_;
    std::filesystem::path backup_;
    // Beside the program folder, on the same disk.
    testsupport::ScratchFolder written_{"restore-office", program_.parent_path()};
    // The bytes of each restored file, relative to the program folder, on each side.
    std::map<std::string, std::string> saved_;
    std::map<std::string, std::string> live_;
    std::string outsideAnswer_;
};

// The script of a start after a killed restore: the box that names the files an undo moved
// aside is answered, every other box fails the test.
class UndoNoticeScript : public gui::test::ModalScript {
public:
    gui::BoxAnswer messageBox(gui::Window* owner, const gui::MessageBoxRequest& request) override;
};

// The captions of the windows shown while it lives (a progress dialog comes and goes within
// the start that shows it).
class ShownCaptions : public QObject {
public:
    ShownCaptions();
    ~ShownCaptions() override;
    ShownCaptions(const ShownCaptions&) = delete;
    ShownCaptions& operator=(const ShownCaptions&) = delete;

    bool saw(std::string_view caption) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::string> captions_;
};

// Kills the office's restore at every rename, then at every folder sync, until it runs to its
// end; after each kill puts the program folder back as written, runs start (the next start of a
// program, which must show no box) and checks what it found: one side whole, every index of
// every table fitting it, nothing of the restore left, and a restore killed after its commit
// point finished by the start behind its progress dialog. The backup log calls the restore
// successful only when it ran to its end, and after the start says what became of a killed one.
// Adds a test failure for each fault.
void killAtEveryStep(const Office& office, const std::function<void()>& start);

// A start's finishing of a restore (fw::finishInterruptedRestoreAtStart) over the office of
// the program folder, in a process of its own whose address space is limited to `kilobytes`
// (restore_killed start). Its exit code (0: it went on, 1: it said a restore was not undone, -1:
// it died); shown gets every box it showed, title, text and items one a line.
int startWithinMemory(const std::filesystem::path& program, std::uint64_t kilobytes,
                      std::string* shown);

// The day whose backup is restored: Monday, 11 March 2024 ("1Montag").
inline constexpr int kRestoreYear = 2024;
inline constexpr int kRestoreMonth = 3;
inline constexpr int kRestoreDay = 11;

}  // namespace restoreoffice
