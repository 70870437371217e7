#include "zelt/core/LoadTrust.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <vector>

#include "zelt/core/PathWalk.h"

namespace zelt::core {

namespace {

// The walk of the path as named, under the strict rule: "" with `walked` set, or why.
std::string walk(const std::string& path, WalkedPath& walked) {
    const std::string why = walkPath(path, PathRule::RootOnly, true, walked);
    if (!why.empty()) return walked.failure != 0 ? std::strerror(walked.failure) : why;
    if (!walked.exists) return std::strerror(ENOENT);
    return "";
}

// The folder that holds what is loaded: root's, and nobody else may write it, sticky or not.
std::string ownFolderRefusal(const std::string& folder, const struct stat& status) {
    if (!S_ISDIR(status.st_mode)) return "folder " + folder + " is not a directory";
    if (status.st_uid != 0) return "folder " + folder + " is not owned by root";
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "folder " + folder + " is writable by group or others";
    return "";
}

// The bytes [offset, offset + size) of the open file, or false: nothing beyond its end is trusted.
bool readAt(int descriptor, uint64_t fileSize, uint64_t offset, size_t size, void* into) {
    if (offset > fileSize || size > fileSize - offset) return false;
    return ::pread(descriptor, into, size, off_t(offset)) == ssize_t(size);
}

// The texts of the library's run paths (DT_RUNPATH, DT_RPATH) and of the needed names that hold a
// slash, which the loader opens by path: read from the file that was checked, every offset and
// length bounded by the file. False when it is no 64-bit ELF file of this byte order or its dynamic
// part does not read: the loader refuses such a file itself, or the rule does.
bool searchedPlaces(int descriptor, uint64_t fileSize, std::vector<std::string>& runPaths,
                    std::vector<std::string>& namedPaths) {
    Elf64_Ehdr header{};
    if (!readAt(descriptor, fileSize, 0, sizeof header, &header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return false;
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_phentsize != sizeof(Elf64_Phdr)) return false;
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (!segments.empty() &&
        !readAt(descriptor, fileSize, header.e_phoff, segments.size() * sizeof(Elf64_Phdr), segments.data()))
        return false;
    // A virtual address of the string table, as the dynamic part gives it, to its place in the file.
    const auto fileOffset = [&](uint64_t address, uint64_t& offset) {
        for (const Elf64_Phdr& segment : segments) {
            if (segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
                address - segment.p_vaddr < segment.p_filesz) {
                offset = segment.p_offset + (address - segment.p_vaddr);
                return true;
            }
        }
        return false;
    };
    for (const Elf64_Phdr& segment : segments) {
        if (segment.p_type != PT_DYNAMIC) continue;
        if (segment.p_filesz > (uint64_t(1) << 20)) return false;
        std::vector<Elf64_Dyn> entries(size_t(segment.p_filesz / sizeof(Elf64_Dyn)));
        if (!readAt(descriptor, fileSize, segment.p_offset, entries.size() * sizeof(Elf64_Dyn), entries.data()))
            return false;
        uint64_t table = 0, tableSize = 0;
        for (const Elf64_Dyn& entry : entries) {
            if (entry.d_tag == DT_STRTAB && !fileOffset(entry.d_un.d_ptr, table)) return false;
            if (entry.d_tag == DT_STRSZ) tableSize = entry.d_un.d_val;
        }
        if (tableSize == 0 || tableSize > (uint64_t(1) << 24)) return false;
        std::string strings(size_t(tableSize), '\0');
        if (!readAt(descriptor, fileSize, table, strings.size(), strings.data())) return false;
        for (const Elf64_Dyn& entry : entries) {
            if (entry.d_tag == DT_NULL) break;
            if (entry.d_tag != DT_RUNPATH && entry.d_tag != DT_RPATH && entry.d_tag != DT_NEEDED) continue;
            if (entry.d_un.d_val >= strings.size()) return false;
            const std::string text = strings.c_str() + entry.d_un.d_val;
            if (entry.d_tag != DT_NEEDED) {
                runPaths.push_back(text);
            } else if (text.find('/') != std::string::npos) {
                namedPaths.push_back(text);
            }
        }
    }
    return true;
}

// What the loader pulls in with the library counts as loaded: every folder of its run paths (with
// $ORIGIN, the folder it lies in) must pass the folder rule, or, where it does not exist, the
// nearest folder above it that does (else another user could make it); a needed library named by
// path must pass the rule itself. "" when all pass.
std::string pulledInRefusal(const WalkedPath& walked) {
    const int descriptor = openWalkedRegular(walked, O_RDONLY);
    if (descriptor < 0) return std::strerror(errno);
    std::vector<std::string> runPaths, namedPaths;
    const bool read = searchedPlaces(descriptor, uint64_t(walked.status.st_size), runPaths, namedPaths);
    ::close(descriptor);
    if (!read) return "";
    for (const std::string& named : namedPaths) {
        if (named[0] != '/') return "it needs " + named + ", a path the working folder decides";
        if (const std::string why = loadRefusal(named); !why.empty()) return "it needs " + named + ": " + why;
    }
    for (const std::string& list : runPaths) {
        size_t start = 0;
        while (start <= list.size()) {
            const size_t colon = std::min(list.find(':', start), list.size());
            std::string folder = list.substr(start, colon - start);
            start = colon + 1;
            for (const char* token : {"${ORIGIN}", "$ORIGIN"}) {
                for (size_t at; (at = folder.find(token)) != std::string::npos;)
                    folder.replace(at, std::strlen(token), walked.folderPath);
            }
            // An empty entry is the working folder; other tokens name places no rule can judge here.
            if (folder.empty() || folder[0] != '/' || folder.find('$') != std::string::npos)
                return "its run path " + list + " names a folder that is not fixed";
            std::string why = folderRefusal(folder);
            for (std::string above = folder; why == std::strerror(ENOENT) && above.size() > 1;) {
                above = above.substr(0, std::max<size_t>(above.rfind('/'), 1));
                why = folderRefusal(above);
            }
            if (!why.empty()) return "its run path folder " + folder + ": " + why;
        }
    }
    return "";
}

} // namespace

std::string folderRefusal(const std::string& folder) {
    WalkedPath walked;
    if (const std::string why = walk(folder, walked); !why.empty()) return why;
    return ownFolderRefusal(walked.path(), walked.status);
}

std::string loadRefusal(const std::string& path, std::string* checked) {
    if (path.empty() || path[0] != '/') return "not an absolute path";
    WalkedPath walked;
    if (const std::string why = walk(path, walked); !why.empty()) return why;
    const struct stat& info = walked.status;
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    if (info.st_uid != 0) return "file is not owned by root";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "file is writable by group or others";
    if (const std::string why = ownFolderRefusal(walked.folderPath, walked.folderStatus); !why.empty()) return why;
    if (const std::string why = pulledInRefusal(walked); !why.empty()) return why;
    if (checked != nullptr) *checked = walked.path();
    return "";
}

} // namespace zelt::core
