# Compiler settings shared by every target of one build.

if(WIN32)
  # The product is an ANSI Win32 program for Windows 7 and later; anything newer is looked up
  # at run time.
  add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX STRICT)
  add_compile_options(-Wall -Wextra)
  # One self-contained file: the C and C++ runtimes and winpthread are linked in.
  add_link_options(-static -static-libgcc -static-libstdc++)
  option(VOKARO_FUZZ "Build the fuzz targets" OFF)
else()
  # The native build exists to run the platform-free code under the sanitizers and fuzzers.
  set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined
                 -fno-omit-frame-pointer)
  add_compile_options(-Wall -Wextra ${sanitizers} -fsanitize=fuzzer-no-link)
  add_link_options(${sanitizers})
  option(VOKARO_FUZZ "Build the fuzz targets" ON)
endif()

# Registers a test program with ctest. Under the windows build ctest starts it through the
# Wine wrapper (CMAKE_CROSSCOMPILING_EMULATOR). Further arguments name resources the program
# must not share with another running at the same time ("screen" for programs that read the
# pixels the X server shows, which another program's windows could cover).
function(vokaro_add_test_program name)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  if(ARGN)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${ARGN}")
  endif()
endfunction()

# Registers a test program that talks to the fixture HTTP server: ctest starts the server, and
# the server runs the program (under Wine in the windows build) and answers its requests.
# Arguments after SERVER_OPTIONS go to the server (a fixed port, routes); the others name
# resource locks.
function(vokaro_add_network_test_program name)
  cmake_parse_arguments(PARSE_ARGV 1 test "" "" "SERVER_OPTIONS")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  target_link_libraries(${name} PRIVATE FixtureServer GTest::gtest GTest::gtest_main)
  # The interpreter by path: as a target, ctest would start it through the Wine wrapper, which
  # loses its exit code.
  add_test(NAME ${name}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/support/fixture_server.py
            ${test_SERVER_OPTIONS} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
  if(test_UNPARSED_ARGUMENTS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${test_UNPARSED_ARGUMENTS}")
  endif()
endfunction()

if(CMAKE_CROSSCOMPILING AND WIN32)
  # Each build tree keeps its own Wine prefix, created on first use.
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "${CMAKE_SOURCE_DIR}/scripts/wine-run;${CMAKE_BINARY_DIR}/wineprefix")
endif()

if(WIN32)
  # Resource scripts are UTF-8; the compiled resources hold UTF-16.
  set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")
endif()

# CI turns this on: any warning in the project's own code fails the build.
option(VOKARO_WARNINGS_AS_ERRORS "Fail the build on any compiler warning" OFF)

# The targets defined in dir and in the project's folders below it (not GoogleTest's).
function(vokaro_targets_below dir out)
  get_property(found DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${subdirectory}" inside)
    if(inside)
      vokaro_targets_below("${subdirectory}" below)
      list(APPEND found ${below})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Adds compile options to every compiled target of the given folders (relative to the source
# root) and the folders below them. Call it after the folders have been added.
function(vokaro_folder_compile_options folders)
  foreach(folder IN LISTS folders)
    vokaro_targets_below("${CMAKE_SOURCE_DIR}/${folder}" targets)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "UTILITY" AND NOT type STREQUAL "INTERFACE_LIBRARY")
        target_compile_options(${target} PRIVATE ${ARGN})
      endif()
    endforeach()
  endforeach()
endfunction()
