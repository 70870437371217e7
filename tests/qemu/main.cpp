#include <cstdio>

#include <gtest/gtest.h>

#include "tests/qemu/GuestFiles.h"

// The suite sends commands to drives and writes to two of them; outside its own guest it does nothing.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!vrk::qemu::insideGuest()) {
        std::fprintf(stderr, "vrk_qemu_tests: not inside the suite's QEMU guest; nothing run\n");
        return 77;
    }
    return RUN_ALL_TESTS();
}
