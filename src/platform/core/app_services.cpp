/*
 * Records every requested address, even one the opener then refuses, and computes memory from the
 * OS's page count and page size.
 */
#include "platform/core/app_services.h"

#include <unistd.h>

#include "platform/core/log.h"

namespace bl {

void HeadlessServices::open_url(std::string_view url) {
  urls_.emplace_back(url);
  if (url_opener) url_opener(url);  // it logs what it does
  else log_info("open url: %.*s", int(url.size()), url.data());
}

int HeadlessServices::device_memory_mb() const { return system_memory_mb(); }

int system_memory_mb() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  // Widened before multiplying, since a 32-bit long would overflow at 2 GiB.
  return int((static_cast<long long>(pages) * page_size) / (1024 * 1024));
}

}  // namespace bl
