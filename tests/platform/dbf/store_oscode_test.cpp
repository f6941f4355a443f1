// The operating-system codes the engine reports: each errno value is named by what it is, an
// unknown one by its own number, and none takes the words of another error.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/dbf/dberror.h"
#include "platform/runtime/error.h"

namespace {

std::string wordsOf(int err) {
    return rt::dosErrString(dbf::detail::osCodeOf(err));
}

TEST(OsCodeOfErrno, NamesEachErrorByWhatItIs) {
    const struct {
        int err;
        std::string words;
    } cases[] = {
        {0, ""},
        {EIO, "Ein-/Ausgabefehler des Datenträgers"},
        {EACCES, "Zugriff verweigert"},
        {EPERM, "Zugriff verweigert"},
        {EROFS, "Datenträger schreibgeschützt"},
        {ENOENT, "Datei nicht gefunden"},
        {ENOTDIR, "Pfad nicht gefunden"},
        {ENOSPC, "Datenträger voll"},
        {EDQUOT, "Datenträger voll"},
        {EBUSY, "Datei von anderem Benutzer geöffnet"},
        {EAGAIN, "Bereich von anderem Benutzer gesperrt"},
        {ENOMEM, "Nicht genügend Speicher"},
        {EMFILE, "Zu viele offene Dateien"},
        {ESTALE, "Unerwarteter Netzwerkfehler"},
        {ENAMETOOLONG, "Dateiname zu lang"},
        {EILSEQ, "Fehler " + std::to_string(EILSEQ) + " des Systems"},
        {ENOLCK, "Fehler " + std::to_string(ENOLCK) + " des Systems"},
        {4000, "Fehler 4000 des Systems"},
    };
    for (const auto& c : cases) EXPECT_EQ(wordsOf(c.err), c.words) << "errno " << c.err;
}

// Once unknown codes passed as they were: EIO (5) read "Zugriff verweigert", EINTR (4) "Zu viele
// offene Dateien". Now only the errors of access are worded so, and no errno is "unknown".
TEST(OsCodeOfErrno, NoErrnoBorrowsTheWordsOfAnother) {
    for (int err = 1; err < 140; ++err) {
        const std::string words = wordsOf(err);
        EXPECT_EQ(words.find("Unbekannter Fehler"), std::string::npos) << "errno " << err;
        if (words == "Zugriff verweigert") {
            EXPECT_TRUE(err == EACCES || err == EPERM || err == EISDIR) << "errno " << err;
        }
        if (words == "Zu viele offene Dateien") {
            EXPECT_TRUE(err == EMFILE || err == ENFILE) << "errno " << err;
        }
    }
}

}  // namespace
