#pragma once

// A plug-in folder that holds the built sample plug-in (SAMPLE_PLUGIN), as an install makes it: a
// folder closed to others, the library 0644, so that the loader trusts it.
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "zelt/core/tests/TempDir.h"

class SampleFolder {
public:
    SampleFolder() {
        ::chmod(dir_.path().c_str(), 0755);
        folder_ = dir_.file("plugins");
        ::mkdir(folder_.c_str(), 0755);
        const std::string library = folder_ + "/libplugin_sample.so";
        {
            std::ifstream in(SAMPLE_PLUGIN, std::ios::binary);
            std::ofstream(library, std::ios::binary) << in.rdbuf();
        }
        ::chmod(library.c_str(), 0644);
    }
    const std::string& path() const { return folder_; }

private:
    TempDir dir_;
    std::string folder_;
};
