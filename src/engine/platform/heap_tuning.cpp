#include "engine/platform/heap_tuning.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine::platform {

void KeepLargeBuffersApart() {
#ifdef __GLIBC__
    // A fixed threshold also ends glibc's raising of it each time a mapped block is freed.
    constexpr int kMappedFrom = 1 << 20;
    mallopt(M_MMAP_THRESHOLD, kMappedFrom);
#endif
}

}  // namespace engine::platform
