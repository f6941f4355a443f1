#pragma once
// A table, memo or index file that is damaged or not in the expected layout. The engine
// refuses such a file instead of reading or writing beyond what the file really holds.

#include <stdexcept>
#include <string>

namespace dbf {

class FormatError : public std::runtime_error {
public:
    FormatError(std::string path, std::string reason)
        : std::runtime_error(path + ": " + reason),
          path_(std::move(path)),
          reason_(std::move(reason)) {}
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

}  // namespace dbf
