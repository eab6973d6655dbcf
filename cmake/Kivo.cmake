# Shared build rules: one static library per subsystem folder, warnings on,
# one precompiled Qt header reused by every target.

set(KIVO_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# Every target links the same Qt modules so that they share one set of
# compile definitions and therefore one precompiled header.
add_library(kivo_qt INTERFACE)
target_link_libraries(kivo_qt INTERFACE
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Charts Qt6::Multimedia
  Qt6::Core5Compat Threads::Threads)
target_compile_options(kivo_qt INTERFACE ${KIVO_WARNINGS})

add_library(kivo_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_anchor.cpp)
target_link_libraries(kivo_pch PUBLIC kivo_qt)
target_precompile_headers(kivo_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/kivo_pch.h)

function(kivo_use_pch target)
  target_precompile_headers(${target} REUSE_FROM kivo_pch)
endfunction()

# kivo_library(NAME folder_sources... DEPS libs...)
# Sources are the .cpp and .h files of the calling folder and its sub-folders.
function(kivo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/programs/")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC kivo_qt ${ARG_DEPS})
  kivo_use_pch(${name})
endfunction()

# kivo_program(NAME sources... DEPS libs...): a program of the station.
function(kivo_program name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE kivo_qt ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE KIVO_PROGRAM_NAME="${name}")
  kivo_use_pch(${name})
endfunction()
