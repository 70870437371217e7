#include "CLI/Startup.h"

#include <memory>

#include "CLI/ZeltInterface.h"
#include "CLI/cli.system/Configuration.h"
#include "zelt/core/File.h"
#include "zelt/core/Log.h"
#include "zelt/core/Strings.h"
#include "zelt/interfaces/cli/cliframework/ErrorResult.h"

namespace cli {

namespace {

constexpr const char* kMask = "****";

bool isSecretName(const std::string& name) {
  return zelt::core::Strings::equals(name, "-psidrevert", true) || zelt::core::Strings::equals(name, "PSID", true);
}

}  // namespace

void configureLogging() {
  ZeltInterface::getInstance();
  const std::unique_ptr<zelt::core::AttributeCollection> configuration = system::loadConfiguration();
  if (!configuration) return;
  if (!zelt::core::Strings::equals(configuration->getStringAttribute(system::attributes::EnableLog()), "true",
                                   true)) {
    return;
  }
  const std::string logFile = configuration->getStringAttribute(system::attributes::LogFile());
  // Root must not write through a link; the log is simply left off then.
  if (logFile.empty() || zelt::core::File::isSymlink(logFile)) return;
  zelt::core::log::enable(logFile);
}

std::vector<std::string> maskSecrets(const std::vector<std::string>& words) {
  std::vector<std::string> masked = words;
  for (size_t i = 0; i < masked.size(); ++i) {
    const std::string& word = masked[i];
    const size_t equals = word.find('=');
    if (equals != std::string::npos) {
      // name=value in one word
      if (equals > 0 && isSecretName(word.substr(0, equals))) masked[i] = word.substr(0, equals + 1) + kMask;
      continue;
    }
    if (!isSecretName(word) || i + 1 >= masked.size()) continue;
    size_t value = i + 1;
    if (masked[value] == "=") ++value;  // name = value as three words
    if (value < masked.size()) {
      // "=value" when only the equals sign was split off the name
      masked[value] = (masked[value].size() > 1 && masked[value][0] == '=') ? std::string("=") + kMask : kMask;
      i = value;
    }
  }
  return masked;
}

std::unique_ptr<framework::ResultBase> runGuarded(
    const std::function<std::unique_ptr<framework::ResultBase>()>& execute) {
  try {
    return execute();
  } catch (const std::bad_alloc&) {
    return std::make_unique<framework::ErrorResult>(2, "Out of memory.", "");
  } catch (const std::exception& e) {
    return std::make_unique<framework::ErrorResult>(1, e.what(), "");
  } catch (...) {
    return std::make_unique<framework::ErrorResult>(
        1, "Unhandled exception. Contact Korvanta for further troubleshooting", "");
  }
}

int exitStatus(int code) {
  if (code != 0 && (code & 0xFF) == 0) return 1;
  return code;
}

}  // namespace cli
