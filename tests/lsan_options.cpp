// Read by LeakSanitizer at start, so a direct run of the test binary uses the same suppressions
// as ctest.
extern "C" const char* __lsan_default_options() {
  return "suppressions=" SEULGI_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}
