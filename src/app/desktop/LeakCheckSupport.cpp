#include "app/desktop/LeakCheckSupport.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define CANNON_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CANNON_LEAK_CHECK 1
#endif
#endif

#ifdef CANNON_LEAK_CHECK
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
// The known leak above is expected; a table of it on every exit would be noise on standard error.
// The GCC 12 runtime guesses where a GL driver's thread-local block starts from a header glibc stopped
// writing in 2.25; a block that happens to start 16 bytes into a page gives it a bogus range, and the
// check at exit crashes. glibc takes these blocks from malloc, so they are scanned as heap without it.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0:intercept_tls_get_addr=0";
}
#endif

void LeakCheckSupport::KeepGraphicsDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (path.find("/dri/") != std::string::npos || path.find("libgallium") != std::string::npos) {
          // RTLD_NOLOAD only marks the module already loaded; the reference it adds is never dropped.
          dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}
