#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CLI/Startup.h"

namespace {

using Words = std::vector<std::string>;

TEST(MaskSecrets, HidesThePsidWhereverItIsWritten) {
  const struct {
    Words in;
    Words out;
  } cases[] = {
      {{"start", "-psidrevert", "ABCD", "-ssd", "1"}, {"start", "-psidrevert", "****", "-ssd", "1"}},
      {{"start", "-PSIDREVERT", "ABCD"}, {"start", "-PSIDREVERT", "****"}},
      {{"start", "-psidrevert=ABCD"}, {"start", "-psidrevert=****"}},
      {{"start", "-psidrevert", "=", "ABCD"}, {"start", "-psidrevert", "=", "****"}},
      {{"start", "-psidrevert", "=ABCD"}, {"start", "-psidrevert", "=****"}},
      {{"set", "-ssd", "0", "PSID=secret"}, {"set", "-ssd", "0", "PSID=****"}},
      {{"set", "psid", "=", "secret"}, {"set", "psid", "=", "****"}},
      {{"start", "-psidrevert"}, {"start", "-psidrevert"}},
      {{"show", "-ssd", "PSIDX=1", "=x"}, {"show", "-ssd", "PSIDX=1", "=x"}},
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(cli::maskSecrets(c.in), c.out);
}

TEST(ExitStatus, NeverTurnsAFailureIntoSuccess) {
  const struct {
    int code;
    int status;
  } cases[] = {{0, 0}, {1, 1}, {201, 201}, {256, 1}, {512, 1}, {287, 287}, {-256, 1}, {3, 3}};
  for (const auto& c : cases) EXPECT_EQ(cli::exitStatus(c.code), c.status) << c.code;
}

}  // namespace
