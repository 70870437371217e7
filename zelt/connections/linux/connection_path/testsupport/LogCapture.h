#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "zelt/core/Log.h"

namespace zelt::testsupport::sg {

// Logging on into a private temporary file for the capture's lifetime; text() reads what the
// records said so far.
class LogCapture {
public:
    LogCapture() {
        char name[] = "/tmp/vrk-sg-log-XXXXXX";
        int descriptor = ::mkstemp(name);
        if (descriptor >= 0) ::close(descriptor);
        path_ = name;
        zelt::core::log::initialize();
        zelt::core::log::enable(path_);
    }
    ~LogCapture() {
        zelt::core::log::disable();
        ::unlink(path_.c_str());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const {
        std::ifstream in(path_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }

private:
    std::string path_;
};

} // namespace zelt::testsupport::sg
