# Warnings a given compiler raises on sound code. Each stays a warning (never silenced), but does
# not fail a build that treats warnings as errors. Guard every entry by compiler and version, so
# that a compiler without the fault reports the same code in full.

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 at -O3 reports an overlapping memcpy inside libstdc++ for every
  # `"literal" + std::string` (the string's own buffer and the literal are taken to alias). The
  # copy is between two distinct objects; the fault is in the compiler's range analysis. Later
  # majors build with the check in force: widen the guard only if one shows the same report.
  target_compile_options(rw_options INTERFACE -Wno-error=restrict)
endif()
