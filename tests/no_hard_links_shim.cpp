// Loaded with LD_PRELOAD by the tests: a file system without hard links, as FAT and some network
// mounts are. link() and linkat() fail with the errno named by SEULGI_LINK_ERRNO ("EPERM", the
// default, or "ENOTSUP").
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace seulgi {
namespace {

int _link_errno() {
  const char* name = std::getenv("SEULGI_LINK_ERRNO");
  return name != nullptr && std::strcmp(name, "ENOTSUP") == 0 ? ENOTSUP : EPERM;
}

}  // namespace
}  // namespace seulgi

extern "C" int link(const char* /*from*/, const char* /*to*/) noexcept {
  errno = seulgi::_link_errno();
  return -1;
}

extern "C" int linkat(int /*from_dir*/, const char* /*from*/, int /*to_dir*/, const char* /*to*/,
                      int /*flags*/) noexcept {
  errno = seulgi::_link_errno();
  return -1;
}
