#pragma once

#include <string>

namespace zelt::core {

// Whether root may load code from a place (the features library, plug-ins, the drive library):
// nobody but root may have put or changed it. The rule: the real file and its real folder owned by
// root and writable by nobody else; every folder above likewise, where one that others may write
// passes only with the sticky bit. Status calls suffice: such folders leave no window to swap a
// file, once the path loaded is the resolved one that was checked.

// Empty when the folder passes the rule, else the reason.
std::string folderRefusal(const std::string& folder);
// Empty when root may load the file under the rule, else the reason. A relative path is refused.
// When it passes, `checked` (if given) is the resolved path that was checked: the one to load, since a
// link on the named path may lie in a folder that others can change.
std::string loadRefusal(const std::string& path, std::string* checked = nullptr);

} // namespace zelt::core
