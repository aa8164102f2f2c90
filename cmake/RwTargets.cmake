# rw_library(<target> DIR <folder> [DEPS <targets...>])
# A static library made of every .cpp under <folder> (not recursing into sub-folders that are
# libraries of their own). Headers are included as "<folder>/<file>.h" from the repository root.
function(rw_library target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC rw_options ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE rw_options ${ARG_DEPS})
  endif()
endfunction()

# rw_test(<target> DIR <tests folder> DEPS <targets...> [SUPPORT <fixture library>]
#         [ENVIRONMENT <VAR=value...>] [RECURSE])
# One GoogleTest executable per tests sub-folder (with RECURSE, the tests of its own sub-folders
# too); every test is registered with CTest under its GoogleTest name (parameterised cases are
# named by their suite's name generator, never by the printed bytes of their parameter, which
# change from run to run), labelled with the executable's name (so a preset can pick suites: the
# tsan preset does).
function(rw_test target)
  cmake_parse_arguments(ARG "RECURSE" "DIR;SUPPORT" "DEPS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_SUPPORT)
    set(ARG_SUPPORT rw_test_support)
  endif()
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} ${ARG_SUPPORT} GTest::gmock GTest::gtest_main)
  set(environment "")
  if(ARG_ENVIRONMENT)
    set(environment ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${target} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120
                       LABELS ${target} ${environment})
  set_property(GLOBAL APPEND PROPERTY RW_TEST_EXECUTABLES ${target})
endfunction()
