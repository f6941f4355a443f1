#pragma once
// Where the pages of a job go: the recorder (pages kept in memory, for the preview and for
// tests), a PDF file or a printer. The device hands over each finished page; a target draws
// it with renderPage (pagerenderer.h) or keeps it.

#include <string>
#include <vector>

#include "platform/report/page.h"

namespace report {

// What a job produces output for; the device's state flags (printing, previewing, exporting).
enum class OutputKind { Print, Preview, Export };

struct JobInfo {
    std::string jobName;  // the program's name of the job ("rptAdress1")
    OutputKind kind = OutputKind::Export;
    // The title the document carries for its readers (a PDF's title); the job name when empty.
    std::string title;
};

class PageTarget {
public:
    virtual ~PageTarget();
    // A job starts; false when the target cannot take pages (error() says why).
    virtual bool begin(const JobInfo& job) = 0;
    virtual void addPage(const Page& page) = 0;
    // The job ended; false when the output could not be completed.
    virtual bool end() = 0;
    // A German description of the last failure, empty when none.
    const std::string& error() const { return error_; }

protected:
    void setError(std::string text) { error_ = std::move(text); }

private:
    std::string error_;
};

// Keeps every page of every job it is given.
class Recorder : public PageTarget {
public:
    bool begin(const JobInfo& job) override;
    void addPage(const Page& page) override;
    bool end() override { return true; }

    const std::vector<Page>& pages() const { return pages_; }
    const std::vector<JobInfo>& jobs() const { return jobs_; }
    // Page n (from 1); throws std::out_of_range for a page not recorded.
    const Page& page(int n) const;
    int pageCount() const { return int(pages_.size()); }
    void clear();

private:
    std::vector<Page> pages_;
    std::vector<JobInfo> jobs_;
};

}  // namespace report
