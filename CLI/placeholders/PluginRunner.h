#pragma once

#include <memory>
#include <string>

// Placeholder for the plug-in host's entry: until plug-ins are supported, no plug-in
// command ever matches and the built-in command line always runs.
namespace plugin::cli {

class ResultBase {
 public:
  virtual ~ResultBase() = default;
  virtual std::string output(int type) const = 0;
  virtual int getStatus() const = 0;
};

std::unique_ptr<ResultBase> runPlugins(int argc, char** argv);

}  // namespace plugin::cli
