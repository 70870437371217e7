#pragma once

// A fixture over the guest's emulated NVMe controller behind the management stand-in's Linux
// back-end: scanned and identified by a device manager with the NVMe finder; every handle is
// closed and nothing overran when a test ends.

#include <memory>

#include <gtest/gtest.h>

#include "VmkMgmtStandinControl.h"
#include "tests/qemu/GuestFiles.h"
#include "zelt/core/device/DeviceManager.h"
#include "zelt/device_finders/esxi/device_finder_nvme/DeviceFinder_NVME.h"

namespace vrk::qemu {

class GuestNVMe : public ::testing::Test {
protected:
    void SetUp() override {
        vmkmgmt_standin::standinLoadScenario(readText("/payload/scenarios/inbox-linux.json"));
        manager_ = std::make_unique<zelt::core::DeviceManager>();
        manager_->addDeviceFinder(zelt::device_finders::nvme::DeviceFinder());
        manager_->setIdentifyOnScan(true);
        manager_->scan();
    }
    void TearDown() override {
        manager_.reset();
        EXPECT_TRUE(vmkmgmt_standin::standinOpenHandles().empty());
        EXPECT_EQ(vmkmgmt_standin::standinOverrunCount(), 0u);
    }
    const zelt::core::DeviceManager::Devices& devices() const { return manager_->getDevices(); }

    std::unique_ptr<zelt::core::DeviceManager> manager_;
};

} // namespace vrk::qemu
