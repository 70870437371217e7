#pragma once

#include <string>

namespace zelt::core {

// Whether root may load code from a place (the features library, plug-ins, the drive library):
// nobody but root may have put or changed it, nor the way to it. The path as named is walked step
// by step (walkPath, PathRule::RootOnly): every folder and link on the way root's, no folder that
// others may write but a sticky one; the real file and its real folder owned by root and writable
// by nobody else. Such a way leaves no window to swap a file, once the path loaded is the resolved
// one that was checked. What the loader pulls in with it counts as loaded: each folder of the
// file's run paths (DT_RUNPATH, DT_RPATH; $ORIGIN its own folder) passes folderRefusal, or where it
// is missing the nearest folder above it does, and a needed library named by path passes the rule.

// Empty when the folder passes the rule, else the reason.
std::string folderRefusal(const std::string& folder);
// Empty when root may load the file under the rule, else the reason. A relative path is refused.
// When it passes, `checked` (if given) is the resolved path that was checked: the one to load.
std::string loadRefusal(const std::string& path, std::string* checked = nullptr);

} // namespace zelt::core
