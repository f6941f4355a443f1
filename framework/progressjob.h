#pragma once
// A save or run that shows progress: one at a time in the program. Its progress window's turns
// of the message loop let no command of another window start (framework/progressevents.h);
// should a call of the program's own still bring a second save to a window while one runs, the
// second is refused in words and nothing of it is done, never run inside the first.
//
//   const fw::ProgressJob job("Provisionszuordnung wird gespeichert...");
//   if (!job.started()) { gui::infoBox(this, "Hinweis", job.refusal()); return; }

#include <string>
#include <string_view>

#include <QPointer>

namespace fw {

class ProgressJob {
public:
    // Takes the program's one place for a job, named what the progress window says.
    explicit ProgressJob(std::string_view what);
    ~ProgressJob();
    ProgressJob(const ProgressJob&) = delete;
    ProgressJob& operator=(const ProgressJob&) = delete;

    // The place was free: the job runs.
    bool started() const { return started_; }
    // For a job that did not start: the German words that name the job still running.
    std::string refusal() const;

private:
    QPointer<QObject> place_;
    std::string running_;
    bool started_ = false;
};

}  // namespace fw
