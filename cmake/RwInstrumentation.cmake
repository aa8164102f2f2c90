# Instrumented builds, on top of rw_options (clang for both; see the fuzz and tsan presets):
#   RW_FUZZ             coverage for libFuzzer in every library, and the targets in fuzz/
#   RW_SANITIZE_THREAD  ThreadSanitizer (not together with RW_SANITIZE)
option(RW_FUZZ "Build the libFuzzer targets in fuzz/ (clang)" OFF)
option(RW_SANITIZE_THREAD "Build with ThreadSanitizer (clang)" OFF)

if((RW_FUZZ OR RW_SANITIZE_THREAD) AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "RW_FUZZ and RW_SANITIZE_THREAD need clang (the fuzz and tsan presets)")
endif()
if(RW_SANITIZE_THREAD AND RW_SANITIZE)
  message(FATAL_ERROR "ThreadSanitizer cannot be combined with the address sanitizer")
endif()
if(RW_FUZZ)
  # clang 14 cannot assemble the function-type check together with the coverage counters
  # ("Cannot represent a difference across sections"); the rest of UBSan stays on.
  target_compile_options(rw_options INTERFACE -fsanitize=fuzzer-no-link -fno-sanitize=function)
  target_link_options(rw_options INTERFACE -fno-sanitize=function)
endif()
if(RW_SANITIZE_THREAD)
  target_compile_options(rw_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(rw_options INTERFACE -fsanitize=thread)
endif()
