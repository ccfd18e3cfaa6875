// Run-time defaults of the sanitizer builds, linked into every program of
// such a build, so a test or the program started by hand behaves as under
// ctest. ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS and TSAN_OPTIONS still
// override them.
extern "C" {

const char* __asan_default_options()
{
    return "detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1:"
           "abort_on_error=1";
}

// Leaks inside Qt and the system libraries it loads, named one by one.
const char* __lsan_default_options() { return "suppressions=" DRAVO_LSAN_SUPPRESSIONS ":print_suppressions=0"; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Reports from inside Qt, which is not built for the thread checker, named
// one by one.
const char* __tsan_default_options() { return "suppressions=" DRAVO_TSAN_SUPPRESSIONS ":halt_on_error=1"; }

}  // extern "C"
