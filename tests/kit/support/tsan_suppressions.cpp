// ThreadSanitizer's suppressions for this test program, built in so that every way of running it
// uses them. The loopback servers' library, cpp-httplib, comes compiled without the sanitizer, which
// therefore misses part of its synchronisation and reports races inside it. Only reports with a
// frame in that library are dropped; the kit's own code stays fully checked.

extern "C" const char* __tsan_default_suppressions() { return "race:libcpp-httplib.so\n"; }
