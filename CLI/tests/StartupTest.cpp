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

#include "zelt/core/Status.h"
#include "zelt/interfaces/cli/cliframework/SimpleResult.h"

namespace {

TEST(RunGuarded, TurnsWhatEscapesACommandIntoAResult) {
  using Result = std::unique_ptr<cli::framework::ResultBase>;
  const struct {
    const char* name;
    std::function<Result()> body;
    int code;
    std::string text;
  } cases[] = {
      {"out of memory", []() -> Result { throw std::bad_alloc(); }, 2, "Out of Memory: Out of memory."},
      {"standard exception", []() -> Result { throw std::runtime_error("disk went away"); }, 1,
       "Error: disk went away"},
      {"status", []() -> Result { throw zelt::core::Status::requestIsOutOfBounds(); }, 1,
       "Error: Unhandled exception. Contact Korvanta for further troubleshooting"},
      {"other value", []() -> Result { throw 42; }, 1,
       "Error: Unhandled exception. Contact Korvanta for further troubleshooting"},
      {"result", []() -> Result { return std::make_unique<cli::framework::SimpleResult>("done"); }, 0, "done"},
  };
  for (const auto& c : cases) {
    const Result result = cli::runGuarded(c.body);
    ASSERT_TRUE(result) << c.name;
    EXPECT_EQ(result->getErrorCode(), c.code) << c.name;
    EXPECT_EQ(result->output(), c.text) << c.name;
  }
  EXPECT_FALSE(cli::runGuarded([]() -> Result { return nullptr; }));
}

}  // namespace
