# Shared build rules: warnings, sanitizers, and the helpers every folder uses.

if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(CCACHE_PROGRAM ccache)
  if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  endif()
endif()

# lld links the large sanitized test programs several times faster than the default linker.
find_program(VORNE_LLD ld.lld)
if(VORNE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Batches of sources compiled as one file: the standard library, Qt and GoogleTest headers are parsed
# once a batch instead of once a file, which is most of the compile time of a sanitized build. The
# builds that start from nothing (CI, the release build of scripts/run) use it; the dev build compiles
# file by file, so a change rebuilds one file. File-local names must therefore be unique across a
# target: a clash is a compile error in the batched builds.
if(VORNE_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
  endif()
  # A class in a batched source counts as declared in a header, so GCC would warn about every class
  # with a member or base from an unnamed namespace (each test fixture of GoogleTest, for one).
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

add_library(vorne_warnings INTERFACE)
target_compile_options(vorne_warnings INTERFACE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor
                                                 -Wno-missing-field-initializers)
if(VORNE_WERROR)
  target_compile_options(vorne_warnings INTERFACE -Werror)
endif()

if(VORNE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VORNE_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# add_subdirectory for folders that later work fills in.
function(vorne_optional_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# vorne_library(NAME <target> DIRS <folders...> LIBS <deps...>)
# One static library from every .cpp below the given folders (relative to the caller).
function(vorne_library)
  cmake_parse_arguments(L "" "NAME" "DIRS;LIBS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  add_library(${L_NAME} STATIC ${srcs})
  target_include_directories(${L_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${L_NAME} PUBLIC ${L_LIBS} Threads::Threads PRIVATE vorne_warnings)
endfunction()

# vorne_test(NAME <exe> LABEL <unit|sim|gui|e2e> DIRS <folders> LIBS <libs> [SHARDS <n>] [TIMEOUT <s>])
# One GoogleTest program from every .cpp in the given folders. CTest runs it in SHARDS parts (default
# 1), `<exe>.<i>of<n>`, each one process that runs every n-th test (GoogleTest's own sharding), with
# TIMEOUT seconds for a part (default 600). One process a test would spend more on starting than on
# testing: a sanitized test program takes most of a second to start. The parts let the simulator tests,
# which mostly wait on the lines, run side by side. Every part runs its tests in a new order each time
# (GTEST_SHUFFLE): every test passes alone (--gtest_filter) and in any order, and a failing part's output
# begins with the order's seed, which --gtest_random_seed replays.
function(vorne_test)
  cmake_parse_arguments(T "" "NAME;LABEL;TIMEOUT;SHARDS" "DIRS;LIBS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS T_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  add_executable(${T_NAME} ${srcs})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main vorne_warnings)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  math(EXPR last "${T_SHARDS} - 1")
  foreach(i RANGE ${last})
    math(EXPR n "${i} + 1")
    set(part ${T_NAME}.${n}of${T_SHARDS})
    add_test(NAME ${part} COMMAND ${T_NAME})
    set_tests_properties(${part} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_SHUFFLE=1;GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${i}"
                         ENVIRONMENT_MODIFICATION "VORNE_TEST_OUT=set:${CMAKE_BINARY_DIR}/test-out")
  endforeach()
endfunction()

find_package(GTest REQUIRED)

# vorne_check_layers(<libraries, lowest first>)
# Fails the configuration when a library links (directly) one that stands at or after it in the order:
# the layers reach only down, and no two libraries reach each other.
function(vorne_check_layers)
  set(rank 0)
  foreach(lib IN LISTS ARGN)
    set(rank_${lib} ${rank})
    math(EXPR rank "${rank} + 1")
  endforeach()
  foreach(lib IN LISTS ARGN)
    if(NOT TARGET ${lib})
      continue()
    endif()
    get_target_property(deps ${lib} LINK_LIBRARIES)
    if(NOT deps)
      continue()
    endif()
    foreach(dep IN LISTS deps)
      if(DEFINED rank_${dep} AND NOT rank_${dep} LESS rank_${lib})
        message(FATAL_ERROR "Layering: ${lib} links ${dep}, which stands at or above it")
      endif()
      if(NOT DEFINED rank_${dep} AND dep MATCHES "^vorne_" AND NOT dep STREQUAL "vorne_warnings")
        message(FATAL_ERROR "Layering: ${lib} links ${dep}, which has no place in the layer order")
      endif()
    endforeach()
  endforeach()
endfunction()
