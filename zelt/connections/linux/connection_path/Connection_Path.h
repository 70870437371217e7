#pragma once

#include <memory>
#include <string>

#include "zelt/core/Connection.h"
#include "zelt/core/Status.h"

namespace zelt::connections::path {

// A device node opened by its path; the SCSI generic paths issue their requests on its
// descriptor. A descriptor of 0 counts as closed, whatever returned it.
class Connection : public zelt::core::Connection {
public:
    using IoctlFunction = int (*)(int, unsigned long, ...);

    explicit Connection(const std::string& path);
    ~Connection() override;

    // O_RDWR | O_NONBLOCK | O_SYNC; an open connection is not opened again.
    zelt::core::Status open() override;
    zelt::core::Status close() override;
    // The descriptor is 1 or more and the process still holds it.
    bool isOpen() override;
    // Whether the disk behind an "sgN" node (the path's last name, whole) has partitions, from two
    // shell listings.
    zelt::core::Status checkPartitions() override;
    std::unique_ptr<zelt::core::Connection> clone() const override;
    using zelt::core::Connection::copyFrom;
    // The path only; the descriptor stays this connection's own.
    virtual void copyFrom(const Connection& other);
    virtual IoctlFunction getIoctl() const { return ioctl_; }

    int getFileDescriptor() const { return descriptor_; }
    std::string getPath() const { return path_; }

    // The text as it goes between double quotes into a grep pattern: matched literally by grep
    // and left alone by the shell.
    static std::string quoteForPattern(const std::string& text);
    // The double-quoted grep pattern that finds, in a listing of /sys/class/scsi_generic, the
    // link of the node with exactly this name.
    static std::string nodeLinkPattern(const std::string& name);

protected:
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

private:
    int descriptor_ = 0;
    std::string path_;
    IoctlFunction ioctl_;
};

} // namespace zelt::connections::path
