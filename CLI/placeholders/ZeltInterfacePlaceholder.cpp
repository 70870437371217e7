// Placeholder for the features-library bridge: start-up creates it, nothing is loaded yet.
#include "CLI/ZeltInterface.h"

namespace cli {

ZeltInterface& ZeltInterface::getInstance() {
  static ZeltInterface instance;
  return instance;
}

}  // namespace cli
