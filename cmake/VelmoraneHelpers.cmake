# vm_library(NAME SOURCES... LIBS...) - one static library per src/ folder.
function(vm_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# The tests' one long wait (vm::test::kLongWaitMs): how long a test waits for what it started.
set(VM_TEST_LONG_WAIT_S 60)
# A program's time limit: room for a wait on a run of its own that itself waits the long wait
# (vm::test::kChildWaitMs, twice it), with the rest of the program, so that a hang fails its
# test with the reason rather than the program being killed.
math(EXPR VM_TEST_MIN_TIMEOUT "${VM_TEST_LONG_WAIT_S} * 3")

# vm_test(NAME SOURCES... LIBS... [TIMEOUT s] [PARTS part...]) - a QtTest program run by ctest
# offscreen. TIMEOUT (never less than VM_TEST_MIN_TIMEOUT) is for programs whose own work is
# longer. PARTS runs a long program as several tests side by side, each "SUFFIX=FUNCTION,..."
# (NAME_SUFFIX runs those test functions, or "function:row"), each with the TIMEOUT; every test
# function must be in one of them. NAME_TESTS names the tests made, for their properties.
function(vm_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;PARTS" ${ARGN})
  if(NOT ARG_TIMEOUT OR ARG_TIMEOUT LESS VM_TEST_MIN_TIMEOUT)
    set(ARG_TIMEOUT ${VM_TEST_MIN_TIMEOUT})
  endif()
  # A sanitizer build runs several times slower.
  if(VELMORANE_SANITIZE)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 4")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vm_testsupport Qt6::Test ${ARG_LIBS})
  # Every QTRY_ wait bounded by the tests' one long wait (see the header).
  target_compile_options(${name} PRIVATE "SHELL:-include ${CMAKE_SOURCE_DIR}/tests/support/trywait.h")
  # QtTest's own limit on a test function (five minutes unless told) just inside the program's:
  # a function that may rightly take longer is not aborted on a loaded machine, and one that hangs
  # is stopped with its stack before the program is killed without it.
  math(EXPR function_ms "${ARG_TIMEOUT} * 900")
  set(environment "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;VM_SOURCE_DIR=${CMAKE_SOURCE_DIR};VM_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;QTEST_FUNCTION_TIMEOUT=${function_ms}")
  # The leak checker leaves the system libraries' own leaks out, in the programs these start too.
  if(VELMORANE_SANITIZE)
    list(APPEND environment "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp")
  endif()
  set(tests)
  foreach(part IN LISTS ARG_PARTS)
    if(NOT part MATCHES "^([A-Za-z0-9_]+)=(.+)$")
      message(FATAL_ERROR "vm_test(${name}): a part is SUFFIX=FUNCTION,...; got \"${part}\"")
    endif()
    string(REPLACE "," ";" functions "${CMAKE_MATCH_2}")
    add_test(NAME ${name}_${CMAKE_MATCH_1} COMMAND ${name} ${functions})
    list(APPEND tests ${name}_${CMAKE_MATCH_1})
  endforeach()
  if(NOT tests)
    add_test(NAME ${name} COMMAND ${name})
    set(tests ${name})
  endif()
  set_tests_properties(${tests} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}")
  set(${name}_TESTS ${tests} PARENT_SCOPE)
endfunction()

# vm_module_digest(CONSUMER MODULE MACRO) - a header "<MODULE>_digest.h" for CONSUMER defining
# MACRO as the SHA-256 of the library target MODULE, remade whenever the library is, so that
# the program knows the very bytes it may load.
function(vm_module_digest consumer module macro)
  set(_dir "${CMAKE_CURRENT_BINARY_DIR}/digests")
  set(_header "${_dir}/${module}_digest.h")
  add_custom_command(OUTPUT "${_header}"
    COMMAND ${CMAKE_COMMAND} "-DLIBRARY=$<TARGET_FILE:${module}>" "-DOUTPUT=${_header}" "-DNAME=${macro}"
            -P "${CMAKE_SOURCE_DIR}/cmake/ModuleDigest.cmake"
    DEPENDS ${module} "${CMAKE_SOURCE_DIR}/cmake/ModuleDigest.cmake"
    COMMENT "Recording the digest of ${module}" VERBATIM)
  target_sources(${consumer} PRIVATE "${_header}")
  target_include_directories(${consumer} PRIVATE "${_dir}")
endfunction()
