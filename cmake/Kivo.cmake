# Shared build rules: one static library per subsystem folder, warnings on,
# a precompiled Qt header per kind of target. Windowless code links Qt Core
# only; the GUI modules are linked only where windows are.

set(KIVO_WARNINGS -Wall -Wextra -Wno-unused-parameter)
option(KIVO_WERROR "Treat every warning as an error (CI)" OFF)
if(KIVO_WERROR)
  list(APPEND KIVO_WARNINGS -Werror)
endif()

option(KIVO_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
# Off: only the station's libraries and programs are checked; the test
# programs' own files are compiled plainly and only link the checked code,
# which makes the sanitized build much cheaper (the test command does so).
option(KIVO_SANITIZE_TEST_CODE "With KIVO_SANITIZE, check the tests' own files too" ON)
# The undefined-behaviour checks are those that cost the compiler little: the
# null, alignment, vptr, object-size and pointer-overflow checks go on nearly
# every member access and call of Qt's inline code and made a sanitized batch
# take half as long again to compile (a null access faults under the address
# sanitizer all the same).
set(KIVO_UNDEFINED_CHECKS
  "signed-integer-overflow,shift,integer-divide-by-zero,bounds,return,unreachable,bool,enum,vla-bound,float-cast-overflow,builtin"
  CACHE STRING "The undefined-behaviour sanitizer's checks of the sanitized build (\"undefined\" for all)")
set(KIVO_SANITIZE_FLAGS -fsanitize=address,${KIVO_UNDEFINED_CHECKS} -fno-omit-frame-pointer
  -fno-sanitize-recover=all)
if(KIVO_SANITIZE)
  add_link_options(-fsanitize=address,undefined)
  if(KIVO_SANITIZE_TEST_CODE)
    add_compile_options(${KIVO_SANITIZE_FLAGS})
  endif()
endif()

# Options for the tests' and benchmarks' own files, after the build type's.
# The test command gives -O0: code generation is about a sixth of those
# files' compile time, while they spend little of a test run, and the
# benchmarks' figures come from a Release build of their own.
set(KIVO_TEST_CODE_OPTIONS "" CACHE STRING "Compile options of the tests' and benchmarks' own files")

# kivo_sanitize(target): the checkers on a target of the station itself.
function(kivo_sanitize target)
  if(KIVO_SANITIZE AND NOT KIVO_SANITIZE_TEST_CODE)
    target_compile_options(${target} PRIVATE ${KIVO_SANITIZE_FLAGS})
  endif()
endfunction()

add_library(kivo_qt_core INTERFACE)
target_link_libraries(kivo_qt_core INTERFACE Qt6::Core Threads::Threads)
target_compile_options(kivo_qt_core INTERFACE ${KIVO_WARNINGS})

add_library(kivo_qt_gui INTERFACE)
target_link_libraries(kivo_qt_gui INTERFACE
  kivo_qt_core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Charts Qt6::Multimedia Qt6::Core5Compat
  Qt6::PrintSupport)

# One precompiled header for each kind: targets reuse the one whose compile
# definitions they share.
add_library(kivo_pch_core STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_anchor.cpp)
target_link_libraries(kivo_pch_core PUBLIC kivo_qt_core)
target_precompile_headers(kivo_pch_core PRIVATE ${CMAKE_SOURCE_DIR}/cmake/kivo_pch_core.h)

add_library(kivo_pch_gui STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_anchor.cpp)
target_link_libraries(kivo_pch_gui PUBLIC kivo_qt_gui)
target_precompile_headers(kivo_pch_gui PRIVATE ${CMAKE_SOURCE_DIR}/cmake/kivo_pch_gui.h)

# kivo_use_pch(target CORE|GUI)
function(kivo_use_pch target kind)
  if(kind STREQUAL "GUI")
    target_precompile_headers(${target} REUSE_FROM kivo_pch_gui)
  else()
    target_precompile_headers(${target} REUSE_FROM kivo_pch_core)
  endif()
endfunction()

# mold links the many programs in a fraction of ld's time; without it the
# compiler's default linker links them.
find_program(KIVO_MOLD mold)
if(KIVO_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# kivo_library(NAME [GUI] [EXCLUDE regex] DEPS libs...)
# Sources are the .cpp and .h files of the calling folder and its sub-folders
# (programs/ and whatever EXCLUDE matches left out). Without GUI the library
# links Qt Core only.
function(kivo_library name)
  cmake_parse_arguments(ARG "GUI" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/programs/")
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  kivo_sanitize(${name})
  kivo_unity_by_folder(${name} ${sources})
  if(ARG_GUI)
    target_link_libraries(${name} PUBLIC kivo_qt_gui ${ARG_DEPS})
    kivo_use_pch(${name} GUI)
  else()
    target_link_libraries(${name} PUBLIC kivo_qt_core ${ARG_DEPS})
    kivo_use_pch(${name} CORE)
  endif()
endfunction()

# The file version every program carries (major.minor.revision.build), read
# back by the version tool: the program's version (the station's unless the
# program has one of its own) and a build number the release build sets.
set(KIVO_BUILD_NUMBER 0 CACHE STRING "The build number in the programs' file version")

# kivo_version_stamp(VAR version): VAR names a source file that stamps the
# version into a program.
function(kivo_version_stamp var version)
  set(KIVO_FILE_VERSION "${version}.${KIVO_BUILD_NUMBER}")
  set(source ${CMAKE_BINARY_DIR}/generated/file_version_stamp_${version}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "\
// The program's file version, found in the file by the version tool.
extern const char kKivoFileVersionStamp[];
[[gnu::used]] const char kKivoFileVersionStamp[] = \"KivoFileVersion=@KIVO_FILE_VERSION@\";
" @ONLY)
  set(${var} ${source} PARENT_SCOPE)
endfunction()

# kivo_program(NAME [GUI] [VERSION major.minor.revision] sources... DEPS
# libs...): a program of the station. KIVO_PROGRAM_VERSION is its version,
# which its file carries.
function(kivo_program name)
  cmake_parse_arguments(ARG "GUI" "VERSION" "DEPS" ${ARGN})
  if(NOT ARG_VERSION)
    set(ARG_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
  endif()
  kivo_version_stamp(stamp ${ARG_VERSION})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS} ${stamp})
  target_compile_definitions(${name} PRIVATE KIVO_PROGRAM_NAME="${name}" KIVO_PROGRAM_VERSION="${ARG_VERSION}")
  kivo_sanitize(${name})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE kivo_qt_gui ${ARG_DEPS})
    kivo_use_pch(${name} GUI)
    # A window program reads its pictures and sounds from share/ beside it:
    # built on its own, it comes with them drawn, not with empty picture boxes.
    add_dependencies(${name} kivo_share)
  else()
    target_link_libraries(${name} PRIVATE kivo_qt_core ${ARG_DEPS})
    kivo_use_pch(${name} CORE)
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/KivoUnity.cmake)
