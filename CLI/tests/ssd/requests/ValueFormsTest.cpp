// The value forms of the drive commands through vrk and the simulated features library: numbers
// where a number is asked, hexadecimal of a stated width, percentages, gigabytes, both ends of every
// range, bounds that come from the drive (its maximum LBA, its capacity, its number of LBA
// formats) and a field's width where the help text gives no range. vrk sends these values as typed
// and the library refuses them in its reply's status; the protocol marks of single properties and
// targets are judged on their own. Each case sends one request: its text is pinned by the other
// request tests, here the answer is what matters.
#include "CLI/tests/ssd/requests/RequestRunner.h"

namespace ssd_requests {
namespace {

const std::string kInvalid = "Error: Invalid input\n";
const std::string kUnsupported = "Error: The selected drive does not support this feature.\n";

struct FormCase {
    std::string command;
    std::string refusal; // the last line of the output, "" for a command that succeeds
};

class SSDValueForms : public SSDRequests {
protected:
    void checkForms(const std::vector<FormCase>& cases) {
        for (const FormCase& c : cases) {
            SCOPED_TRACE(c.command);
            const Outcome outcome = run({c.command, c.command});
            EXPECT_EQ(outcome.requests.size(), 1u);
            if (c.refusal.empty()) {
                EXPECT_EQ(outcome.code, 0) << outcome.out;
                EXPECT_EQ(outcome.out.find("Error"), std::string::npos) << outcome.out;
                continue;
            }
            EXPECT_EQ(outcome.code, 3);
            const size_t last = outcome.out.rfind('\n', outcome.out.size() >= 2 ? outcome.out.size() - 2 : 0);
            EXPECT_EQ(last == std::string::npos ? outcome.out : outcome.out.substr(last + 1), c.refusal) << outcome.out;
        }
    }
};

// Drives 0 and 1 have 524,288 blocks of 512 bytes (268 MB) and eight LBA formats (0 to 7).
TEST_F(SSDValueForms, NumbersRangesAndDriveBounds) {
    checkForms({
        {"vrk set -ssd 0 MaximumLBA=bogus", kInvalid},
        {"vrk set -ssd 0 MaximumLBA=101%", kInvalid},
        {"vrk set -ssd 0 MaximumLBA=0%", kInvalid},
        {"vrk set -ssd 0 MaximumLBA=-5", kInvalid},
        {"vrk set -ssd 0 MaximumLBA=9999999", kInvalid},
        {"vrk set -ssd 0 MaximumLBA=524288", kInvalid},
        {"vrk set -ssd 0 MaximumLBA=1GB", kInvalid},
        {"vrk set -ssd 2 MaximumLBA=1GB", kInvalid},
        {"vrk set -ssd 0 MaximumLBA=native", ""},
        {"vrk set -ssd 0 MaximumLBA=50%", ""},
        {"vrk set -ssd 0 MaximumLBA=100%", ""},
        {"vrk set -ssd 0 MaximumLBA=1", ""},
        {"vrk set -ssd 2 MaximumLBA=524287", ""},
        {"vrk set -ssd 0 -DSSDPowerState DSSDPowerState=abc", kInvalid},
        {"vrk set -ssd 0 -DSSDPowerState DSSDPowerState=-5", kInvalid},
        {"vrk set -ssd 0 -DSSDPowerState DSSDPowerState=256", kInvalid},
        {"vrk set -ssd 0 -DSSDPowerState DSSDPowerState=25", ""},
        {"vrk set -ssd 0 -PLPCheck PLPCheckInterval=abc", kInvalid},
        {"vrk set -ssd 0 -PLPCheck PLPCheckInterval=-1", kInvalid},
        {"vrk set -ssd 0 -PLPCheck PLPCheckInterval=65536", kInvalid},
        {"vrk set -ssd 0 -PLPCheck PLPCheckInterval=65535", ""},
        {"vrk set -ssd 0 WorkloadTrackerThreshold=101", kInvalid},
        {"vrk set -ssd 0 WorkloadTrackerThreshold=100", ""},
        {"vrk start -force -ssd 0 -sanitize overwrite OverwritePattern=zz", kInvalid},
        {"vrk start -force -ssd 0 -sanitize overwrite OverwritePattern=0x1FFFFFFFF", kInvalid},
        {"vrk start -force -ssd 0 -sanitize overwrite OverwritePassCount=-3", kInvalid},
        {"vrk start -force -ssd 0 -sanitize overwrite OverwritePassCount=99", kInvalid},
        {"vrk start -force -ssd 0 -sanitize overwrite OverwritePassCount=16", kInvalid},
        {"vrk start -force -ssd 0 -sanitize overwrite OverwritePattern=0xDEADBEEF OverwritePassCount=15", ""},
        {"vrk start -force -ssd 0 -nvmeformat LBAFormat=99", kInvalid},
        {"vrk start -force -ssd 0 -nvmeformat LBAFormat=8", kInvalid},
        {"vrk start -force -ssd 0 -nvmeformat LBAFormat=7", ""},
        {"vrk start -force -ssd 0 -nvmeformat LBAFormat=0", ""},
        {"vrk create -ssd 0 -namespace Size=100 LBAFormat=99", kInvalid},
        {"vrk create -ssd 0 -namespace Size=100 Capacity=0", kInvalid},
        {"vrk create -ssd 0 -namespace Size=100 Capacity=101", kInvalid},
        {"vrk create -ssd 0 -namespace Size=100 Capacity=100 LBAFormat=7", ""},
        {"vrk set -ssd 0 -setfeature 0x6 DWORD11=0x1FFFFFFFF", kInvalid},
        {"vrk set -ssd 0 -setfeature 0x6 DWORD11=0xFFFFFFFF", ""},
        {"vrk show -ssd 0 -getfeature 0x", kInvalid},
        {"vrk show -ssd 0 -getfeature 0x100", kInvalid},
        {"vrk show -ssd 0 -getfeature 12345678901234567890123", kInvalid},
        {"vrk show -ssd 0 -getfeature 0xFF", ""},
        {"vrk dump -destination t.bin -dataarea 5 -ssd 0 -telemetrylog", kInvalid},
        {"vrk dump -destination t.bin -dataarea 0 -ssd 0 -telemetrylog", kInvalid},
        {"vrk dump -destination t.bin -dataarea 1 -ssd 0 -telemetrylog", ""},
        {"vrk dump -destination t.bin -dataarea 4 -ssd 0 -telemetrylog", ""},
        {"vrk start -force -ssd 0 -trim StartLBA=524288 Count=0", kInvalid},
        {"vrk start -force -ssd 0 -trim StartLBA=524287 Count=1", ""},
        {"vrk dump -destination g.bin -ssd 2 -gpl 0xEC SectorCount=70000", kInvalid},
        {"vrk dump -destination g.bin -ssd 2 -gpl 0xEC SectorCount=65536", kInvalid},
        {"vrk dump -destination g.bin -ssd 2 -gpl 0xEC SectorCount=65535", ""},
        {"vrk set -ssd 0 -timestamp 0x1000000000000", kInvalid},
        {"vrk set -ssd 0 -timestamp 0xFFFFFFFFFFFF", ""},
        {"vrk set -ssd 0 SMBusAddress=0", kInvalid},
        {"vrk set -ssd 0 SMBusAddress=1 SMBusSelector=3", kInvalid},
        {"vrk set -ssd 0 SMBusAddress=255 SMBusSelector=2", ""},
    });
}

// A property, option or target is judged by its own protocol mark: "-mode ... ATA only", a
// namespace (NVMe's), a sanitize property without "(NVMe only)".
TEST_F(SSDValueForms, EachPartByItsOwnProtocolMark) {
    checkForms({
        {"vrk start -ssd 2 -selftest short -namespace 1", kUnsupported},
        {"vrk start -ssd 0 -selftest short -mode captive", kUnsupported},
        {"vrk start -ssd 2 -selftest short -mode captive", ""},
        {"vrk start -ssd 0 -selftest short -namespace 1", ""},
        {"vrk start -force -ssd 2 -sanitize block ReturnImmediately=true", ""},
        {"vrk start -force -ssd 2 -sanitize block NoDeallocateAfterSanitize=true", kUnsupported},
    });
}

} // namespace
} // namespace ssd_requests
