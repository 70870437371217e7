#pragma once

#include <string>

namespace zelt::core {

// Whether root may load code from a place: nobody but the trusted owner may have put or changed it.
enum class LoadRule {
    // The features library: a file only its owner may change, in folders (as named and as
    // resolved) that not everyone may change, unless the sticky bit protects their entries.
    OwnerWritable,
    // Plug-ins and the drive library: the real file and its real folder owned by root and
    // writable by nobody else; every folder above likewise, where one that others may write passes
    // only with the sticky bit. Status calls suffice: such folders leave no window to swap a file.
    RootOnly,
};

// Empty when the folder passes the rule, else the reason.
std::string folderRefusal(const std::string& folder, LoadRule rule);
// Empty when root may load the file under the rule, else the reason. A relative path is refused.
std::string loadRefusal(const std::string& path, LoadRule rule);

} // namespace zelt::core
