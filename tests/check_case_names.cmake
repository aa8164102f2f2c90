# cmake -DEXECUTABLES="a|b|..." -P check_case_names.cmake
# Lists the cases of each GoogleTest executable and fails on any parameterised case whose name is
# only digits: GoogleTest's default name (the case's index in its suite), or a generator's name
# that cannot be told from one. Names each such case.
string(REPLACE "|" ";" executables "${EXECUTABLES}")
set(unnamed "")
foreach(executable ${executables})
  execute_process(COMMAND ${executable} --gtest_list_tests OUTPUT_VARIABLE listing
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${executable} --gtest_list_tests failed (${status})")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line ${lines})
    if(line MATCHES "^[^ ]")
      set(suite "${line}")
    elseif(line MATCHES "^  ([^ ]*/[0-9]+)  # GetParam")
      list(APPEND unnamed "${suite}${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()
if(unnamed)
  list(JOIN unnamed "\n  " listed)
  message(FATAL_ERROR "parameterised cases without a name generator:\n  ${listed}")
endif()
