// The embedded-resource table: the executable registers what the build compiled into it, and
// loaders look resources up by type and by name, ignoring case.
#include <strings.h>

#include <vector>

#include "base/system.h"

namespace vuSystem {
namespace {
// A function-local table, so registration from another file's static initialiser is safe.
std::vector<Resource>& Table() {
  static std::vector<Resource> table;
  return table;
}
}  // namespace

void RegisterResources(const Resource* table, size_t count) {
  for (size_t i = 0; i < count; ++i) Table().push_back(table[i]);
}

// Later registrations win, so a test can put its own fixture over a built-in resource.
const Resource* FindResource(int type, const char* name) {
  if (name == nullptr) return nullptr;
  for (size_t i = Table().size(); i-- > 0;) {
    const Resource& r = Table()[i];
    if (r.type == type && strcasecmp(r.name, name) == 0) return &r;
  }
  return nullptr;
}

}  // namespace vuSystem
