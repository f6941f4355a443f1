#pragma once
// Helpers of the table server tests: scratch folders with fixture copies, an error handler that
// records what it is asked and answers from a script, the settings restored after each test,
// and a client that records its notifications.

#include "platform/dbf/dbclient.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/error.h"
#include "store_testutil.h"

#include <sys/types.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace servertest {

using storetest::TempDir;

// Installs a handler for the test's lifetime. Every error object is kept; the answer is the
// next scripted one, else the default answer (Default unless told otherwise).
class Handler {
public:
    explicit Handler(rt::ErrorAnswer::Kind fallback = rt::ErrorAnswer::Default)
        : fallback_(fallback) {
        previous_ = rt::setErrorHandler([this](rt::ErrorObject& e) {
            seen.push_back(e);
            rt::ErrorAnswer::Kind kind = fallback_;
            if (!script_.empty()) {
                kind = script_.front();
                script_.pop_front();
            }
            if (onError) onError(e);
            return rt::ErrorAnswer{kind, {}};
        });
    }
    ~Handler() { rt::setErrorHandler(std::move(previous_)); }
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    void script(std::vector<rt::ErrorAnswer::Kind> answers) {
        script_.assign(answers.begin(), answers.end());
    }
    std::vector<rt::ErrorObject> seen;
    std::function<void(rt::ErrorObject&)> onError;

private:
    rt::ErrorHandler previous_;
    rt::ErrorAnswer::Kind fallback_;
    std::deque<rt::ErrorAnswer::Kind> script_;
};

// The program-wide settings as the program sets them at start; restored afterwards.
class Settings {
public:
    Settings() : saved_(dbf::dbSettings()) {
        dbf::dbSettings().hideDeleted = true;
        dbf::dbSettings().sharedByDefault = true;
        dbf::dbSettings().durable = false;
        dbf::dbSettings().lockWaitMilliseconds = 50;
    }
    ~Settings() { dbf::dbSettings() = saved_; }
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

private:
    dbf::DbSettings saved_;
};

class RecordingClient : public dbf::DbClient {
public:
    bool notify(dbf::Notification code, const rt::Value& description) override {
        log.emplace_back(code, description);
        return onNotify ? onNotify(code) : true;
    }
    std::vector<int> codes() const {
        std::vector<int> out;
        for (const auto& entry : log) out.push_back(static_cast<int>(entry.first));
        return out;
    }
    std::vector<std::pair<dbf::Notification, rt::Value>> log;
    std::function<bool(dbf::Notification)> onNotify;
};

// Copies the named fixtures into dir.
inline void copyFixtures(const TempDir& dir, const std::vector<std::string>& names) {
    for (const std::string& n : names) storetest::copyFixture(dir, n);
}

// Record numbers of a *.order.txt fixture.
std::vector<std::uint32_t> fixtureOrder(const std::string& orderFile);

// The record numbers from the current position to the end of file, skipping forward.
std::vector<std::uint32_t> walkForward(dbf::DbServer& server);

// A table of a few fields in dir, created and filled with the given rows of (NAME, NUMMER)
// values: NAME C10, NUMMER N8.2, DATUM D, FLAG L, NOTIZ M.
std::string smallTable(const TempDir& dir, const std::string& name,
                       const std::vector<std::pair<std::string, double>>& rows);

// A writer killed in the middle of its work: runs work in a child process, which calls ready()
// once it is well under way and never returns (it ends with _exit when something fails), and
// kills it the given time after ready(). False when the child could not be started or ended
// before it was killed.
bool killWhenReady(const std::function<void(const std::function<void()>& ready)>& work,
                   int afterMilliseconds = 0);

// Something another process holds until the test lets it go (a lock, pages scribbled over): the
// child runs hold(), which answers whether it holds it, and says so; it lets go (letGo()) the
// given time after the test tells it to, or at once when the object goes, and ends.
class HeldInChild {
public:
    HeldInChild(const std::function<bool()>& hold, const std::function<void()>& letGo);
    ~HeldInChild() { finish(); }
    HeldInChild(const HeldInChild&) = delete;
    HeldInChild& operator=(const HeldInChild&) = delete;

    bool held() const { return child_ > 0 && held_; }
    void letGoAfter(int milliseconds = 0);
    // Lets go now unless told before, and answers whether the child held and ended as it should.
    bool finish();

private:
    pid_t child_ = -1;
    int go_ = -1;
    bool held_ = false;
};

// How many read or write system calls this process has made so far (/proc/self/io; field
// "syscr:" or "syscw:"): what a step costs in calls where the engine reads through views.
std::uint64_t systemCalls(const char* field);

// For a child process that works beside another on the same tables: long lock waits, and every
// error that may be retried is, up to 100 times; failures counts the errors seen.
inline void workBesideAnother(int& failures) {
    dbf::dbSettings().lockWaitMilliseconds = 10000;
    rt::setErrorHandler([&failures](rt::ErrorObject& e) {
        ++failures;
        return e.canRetry && e.tries < 100 ? rt::ErrorAnswer::retry()
                                           : rt::ErrorAnswer::byDefault();
    });
}

}  // namespace servertest
