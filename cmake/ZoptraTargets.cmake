# Shared compile settings and the two helpers every layer uses.

set(ZOPTRA_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)

# The hardening of Debian's own packages, for the optimised builds that packages are made from:
# stack protection and fortified string functions (which need the optimiser). Read-only
# relocations bound at start cost nothing and are on everywhere.
add_compile_options(
  "$<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<NOT:$<CONFIG:Debug>>>:-fstack-protector-strong;-D_FORTIFY_SOURCE=2>")
if(WIN32)
  # A PE image has no relro; its counterparts are a relocatable image at a random base, data
  # that cannot be executed and the full 64-bit address range. mingw's stack protector and
  # fortified functions live in libssp, which a static link must name.
  add_link_options(LINKER:--dynamicbase,--nxcompat,--high-entropy-va)
  link_libraries("$<$<NOT:$<CONFIG:Debug>>:ssp>")
else()
  add_link_options(LINKER:-z,relro,-z,now)
endif()

if(ZOPTRA_SANITIZE AND ZOPTRA_SANITIZE_THREAD)
  message(FATAL_ERROR "ThreadSanitizer and AddressSanitizer cannot share one build")
endif()
if(ZOPTRA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# Every target, the tests included: their helper threads share state with the code under test.
if(ZOPTRA_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# zoptra_add_library(NAME SOURCES ... [LIBS ...]): one library per layer folder.
function(zoptra_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${ZOPTRA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# The sanitizer build (clang) reads GoogleTest's headers once, precompiled, for every test
# program instead of once per batch: they were most of a test batch's compile time. Clang
# refuses a precompiled header made with other options, so a test given other compile options
# fails to build instead of quietly parsing the headers again.
function(zoptra_use_test_pch name)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  if(NOT TARGET zoptra_test_pch)
    add_library(zoptra_test_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/TestHeaders.cpp)
    # -fPIC as Qt's programs have it (the header's code model must be the user's).
    target_compile_options(zoptra_test_pch PRIVATE ${ZOPTRA_WARNINGS} -fno-sanitize=all -fPIC)
    target_link_libraries(zoptra_test_pch PRIVATE GTest::gmock GTest::gtest)
    target_precompile_headers(zoptra_test_pch PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
  endif()
  target_compile_options(${name} PRIVATE -fPIC)
  target_precompile_headers(${name} REUSE_FROM zoptra_test_pch)
endfunction()

# zoptra_add_test(NAME SOURCES ... [LIBS ...] [LABELS ...]): one GoogleTest executable, registered with CTest.
function(zoptra_add_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${ZOPTRA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  if(ZOPTRA_SANITIZE)
    # The code under test is instrumented; the test sources themselves (mostly expanded
    # GoogleTest macros) are not, which halves the sanitizer build.
    target_compile_options(${name} PRIVATE -fno-sanitize=all)
    zoptra_use_test_pch(${name})
  endif()
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  # No test sees the speeds that Connect remembers, the user's or another test's: the state
  # folder cannot be written. Tests of that memory set a folder of their own.
  # The cases of parameterised tests are named by their name generators; without NO_PRETTY_VALUES
  # the printed parameter (bytes and pointers of a struct) would join every test's name.
  # SERIAL: the tests run alone, for those that measure how soon a virtual display takes in the
  # bytes, which a machine loaded by the other tests would blur.
  set(serial "")
  if(ARG_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  if(CMAKE_CROSSCOMPILING)
    # Under the emulator (wine) every case of its own would be a program start of its own, which
    # costs more than most cases: the program runs once, all its cases in it.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" ${serial})
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS "${ARG_LABELS}"
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                       ENVIRONMENT_MODIFICATION "XDG_STATE_HOME=set:/dev/null/zoptra-test-state"
                       ${serial})
endfunction()
