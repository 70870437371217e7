#pragma once

namespace cli {

// The features-library bridge. Until the bridge itself is built, start-up links the
// placeholder in CLI/placeholders/, which loads nothing.
class ZeltInterface {
 public:
  static ZeltInterface& getInstance();

  ZeltInterface(const ZeltInterface&) = delete;
  ZeltInterface& operator=(const ZeltInterface&) = delete;

 private:
  ZeltInterface() = default;
};

}  // namespace cli
