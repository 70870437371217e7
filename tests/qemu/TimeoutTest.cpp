// A command that outlives the path's timeout is a failure, never a success with a zero-filled
// buffer. scsi_debug answers late on purpose; this runs last and alone, after the discovery checks,
// since its disk is not one of the guest's drives.
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "tests/qemu/GuestFiles.h"
#include "tests/qemu/KitSupport.h"
#include "zelt/command_paths/linux/scsi/command_path_scsi_sg/CommandPath_SCSI_SG.h"
#include "zelt/commands/commands_scsi/Commands_SCSI.h"
#include "zelt/core/device/CommandResult.h"

namespace vrk::qemu {
namespace {

const std::string debugDriver = "/sys/bus/pseudo/drivers/scsi_debug/";

// The SCSI generic node of the scsi_debug disk, once the module has added it.
std::string debugNode() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (const auto& name : listDirectory("/sys/class/scsi_generic"))
            if (trimRight(readText("/sys/class/scsi_generic/" + name + "/device/model")) == "scsi_debug")
                return "/dev/" + name;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
}

bool writeSysfs(const std::string& name, const std::string& value) {
    std::ofstream out(debugDriver + name);
    out << value;
    out.flush();
    return bool(out);
}

class SgTimeout : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(std::system("modprobe scsi_debug dev_size_mb=8 2>&1"), 0);
        node_ = debugNode();
        ASSERT_FALSE(node_.empty()) << "scsi_debug added no SCSI generic node";
    }
    void TearDown() override {
        writeSysfs("opts", "0");
        writeSysfs("every_nth", "0");
        writeSysfs("delay", "1");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::system("rmmod scsi_debug 2>&1");
    }
    std::string node_;
};

TEST_F(SgTimeout, ALateAnswerIsCategoryOneNeverSuccess) {
    struct Row {
        const char* name;
        const char* attribute;
        const char* value; // how scsi_debug misses the one-second timeout
    };
    // A response delay of 2500 jiffies (at least 2.5 s at any tick rate), then a command ignored.
    const Row table[] = {{"response delay", "delay", "2500"}, {"ignored command", "opts", "4"}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        writeSysfs("delay", "1");
        writeSysfs("opts", "0");
        writeSysfs("every_nth", std::string(row.attribute) == "opts" ? "1" : "0");
        ASSERT_TRUE(writeSysfs(row.attribute, row.value));
        zelt::command_paths::scsi::sg::CommandPath path(openNode(node_));
        path.setTimeout(1);
        zelt::commands::scsi::Read10 read;
        read.setLBA(0);
        read.setTransferLength(1);
        zelt::core::Payload none;
        const auto started = std::chrono::steady_clock::now();
        const auto record = path.sendCommand(read, none, zelt::core::AttributeCollection());
        const auto elapsed = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(record.getStatus().getCategory(), 1) << record.getStatus().getMessage();
        EXPECT_EQ(record.getStatus().getCode(), ETIMEDOUT) << record.getStatus().getMessage();
        EXPECT_EQ(record.getOutputPayload().size(), 0u);
        EXPECT_EQ(record.getProtocolResult(), nullptr);
        EXPECT_GE(elapsed, std::chrono::milliseconds(900));
    }
}

} // namespace
} // namespace vrk::qemu
