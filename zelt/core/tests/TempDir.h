/*
 * Owns one directory from construction to destruction; when creation fails the path stays empty
 * and the destructor removes nothing.
 */
#pragma once

#include <stdlib.h>

#include <string>

#include <boost/filesystem.hpp>

// A private directory under the system's temporary directory, removed with its contents.
class TempDir {
public:
    TempDir() {
        std::string pattern = (boost::filesystem::temp_directory_path() / "zelt-core-XXXXXX").string();
        // mkdtemp fills in the X's inside pattern itself, so made points into that local buffer
        // and must be copied before pattern ends.
        char* made = ::mkdtemp(pattern.data());
        path_ = made ? made : "";
    }
    ~TempDir() {
        boost::system::error_code ignored;
        if (!path_.empty()) boost::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
