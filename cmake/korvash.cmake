# korvash_library(<target> [DEPS <targets...>])
# A library made of every .cpp in the calling folder; its headers are included
# as "<folder>/<file>.h" relative to src/ (or "platform/<area>/<file>.h").
function(korvash_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  # A precompiled header costs about as much as compiling three files: only larger libraries
  # gain from one.
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources count)
  if(count GREATER_EQUAL 10)
    korvash_precompile(${target})
  endif()
  set_property(GLOBAL APPEND PROPERTY KORVASH_LIBRARIES ${target})
endfunction()

# korvash_precompile(<target>): the standard and Qt headers most files include, precompiled once
# for the target. Most of a file's compile time in the sanitizer build went to parsing them.
function(korvash_precompile target)
  target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/precompiled.h)
endfunction()

# korvash_subsystem(<name>)
# One folder of the client's own code: every .cpp in the calling folder compiled once as the
# object library korvash_<name>_objects. The subsystems call each other through the client hub,
# in a cycle, so they are not libraries of their own: korvash_client_library() links every
# folder into the one library korvash_client, and every folder stands on the same libraries
# from outside the client (KORVASH_CLIENT_DEPS: the platform layer, the card rules, Qt).
function(korvash_subsystem name)
  set(target korvash_${name}_objects)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${KORVASH_CLIENT_DEPS})
  # Every folder compiles with the same flags, so the first one's precompiled header serves all.
  get_property(parts GLOBAL PROPERTY KORVASH_SUBSYSTEMS)
  if(parts)
    list(GET parts 0 first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    korvash_precompile(${target})
  endif()
  set_property(GLOBAL APPEND PROPERTY KORVASH_SUBSYSTEMS ${target})
endfunction()

# korvash_client_library(): the client's subsystems as one static library, korvash_client, which
# the program, the tests and the benchmarks link. Call it once every subsystem folder is added.
function(korvash_client_library)
  get_property(parts GLOBAL PROPERTY KORVASH_SUBSYSTEMS)
  add_library(korvash_client STATIC)
  # Linked directly, an object library's objects go into this library; the programs that link
  # korvash_client get the folders' usage requirements (the platform libraries, Qt) from it.
  target_link_libraries(korvash_client PUBLIC ${parts})
  set_property(GLOBAL APPEND PROPERTY KORVASH_LIBRARIES korvash_client)
endfunction()

# The status a test program ends with when no case of its run went to the end, all skipped or
# none selected (tests/test_environment.cpp): ctest reports such a run skipped, not passed.
set(KORVASH_SKIPPED_STATUS 77)

# korvash_test(<target> [SERIAL [ALONGSIDE <regex>...] [BY_DESKTOP <regex>...]] [DEPS <targets...>])
# One test program of every .cpp in the calling folder. Each GoogleTest suite becomes one ctest
# entry that runs its cases in one process, so ctest -j spreads the suites over the cores; a
# SERIAL program's cases (real programs on private X servers) stay one process and one entry
# each, and run alone, but for those ALONGSIDE names: long cases that mostly wait on the game's
# own clocks (whole hands played), which run beside the others. The cases BY_DESKTOP names
# (a table of desktops x what is tried there, named <desktop>_<Tried>) run as one entry and one
# process per desktop, so that the desktop starts once for all of them.
function(korvash_test target)
  cmake_parse_arguments(ARG "SERIAL" "" "DEPS;ALONGSIDE;BY_DESKTOP" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  # The environment the tests need is set inside every test program (tests/test_environment.cpp),
  # so a test behaves the same under ctest and when run by hand.
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/test_environment.cpp)
  target_link_libraries(${target} PRIVATE Qt6::Core)
  target_compile_definitions(${target} PRIVATE KORVASH_BUILD_DIR="${CMAKE_BINARY_DIR}"
                                                KORVASH_SKIPPED_STATUS=${KORVASH_SKIPPED_STATUS})
  if(ARG_SERIAL)
    # The cases are listed when ctest starts. A sanitizer build's program takes seconds to list
    # them on a busy machine, and a listing cut off at the default 5 s fails the whole run.
    # Parameterised cases are named by their name generators; the printed parameter bytes that
    # ctest would add to each name say nothing more. Whole hands played by clicks take minutes,
    # more than the run's default limit, and the cases are timing-sensitive under load.
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES RUN_SERIAL TRUE TIMEOUT 1500
                                    SKIP_RETURN_CODE ${KORVASH_SKIPPED_STATUS})
    if(ARG_ALONGSIDE)
      # Read after the discovery's own include file, which lists the cases in <target>_TESTS.
      # They start first (the highest cost), so that the rest of the run fills the time they
      # spend waiting. A pattern that names no case (a case renamed, a typing slip) would leave
      # long cases running alone unnoticed: it adds a failing test that names it.
      set(include "${CMAKE_CURRENT_BINARY_DIR}/${target}_alongside.cmake")
      set(content "")
      foreach(pattern IN LISTS ARG_ALONGSIDE)
        string(APPEND content
               "set(matched FALSE)\n"
               "foreach(test IN LISTS ${target}_TESTS)\n"
               "  if(test MATCHES [==[${pattern}]==])\n"
               "    set_tests_properties(\"\${test}\" PROPERTIES RUN_SERIAL FALSE COST 1000)\n"
               "    set(matched TRUE)\n"
               "  endif()\n"
               "endforeach()\n"
               "if(NOT matched)\n"
               "  add_test([==[${target}.ALONGSIDE pattern matches no case: ${pattern}]==]\n"
               "           \"${CMAKE_COMMAND}\" -E false)\n"
               "endif()\n")
      endforeach()
      file(WRITE "${include}" "${content}")
      set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
    endif()
    if(ARG_BY_DESKTOP)
      korvash_cases_by_desktop(${target} ${ARG_BY_DESKTOP})
    endif()
  else()
    # Test files of one program share their fixtures and Google Test's templates: compiled a
    # few files at a time, each is parsed and generated once per batch instead of once per file,
    # which more than halves the tests' part of a cold build. Names in a file's anonymous
    # namespace must therefore differ from those of the other files of its program.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # Xlib's macros (Bool, None, Status) would rename what the files after it in a batch use,
    # Google Test's ::testing::Bool() among them: a file that includes X11's headers, or ours
    # that stand on them, compiles alone.
    foreach(source ${sources})
      file(STRINGS ${source} x11_includes
           REGEX "^#include [<\"].*(X11/|xcb/|x11|x_screen|screen_stack|compositing)")
      if(x11_includes)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
    korvash_test_suites(${target})
  endif()
endfunction()

# korvash_cases_by_desktop(<target> <regex>...): the discovered cases that a pattern matches
# are left out of the run and run instead one desktop to an entry, the desktop being the case's
# name less its last `_<Tried>`. A pattern that names no case adds a failing test that names it.
function(korvash_cases_by_desktop target)
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${target}_by_desktop.cmake")
  set(content "")
  foreach(pattern IN LISTS ARGN)
    string(APPEND content
           "set(desktops \"\")\n"
           "foreach(test IN LISTS ${target}_TESTS)\n"
           "  if(test MATCHES [==[${pattern}]==])\n"
           "    string(REGEX REPLACE \"_[A-Za-z0-9]+$\" \"\" desktop \"\${test}\")\n"
           "    list(APPEND desktops \"\${desktop}\")\n"
           "    list(APPEND \"cases of \${desktop}\" \"\${test}\")\n"
           "    set_tests_properties(\"\${test}\" PROPERTIES DISABLED TRUE)\n"
           "  endif()\n"
           "endforeach()\n"
           "if(NOT desktops)\n"
           "  add_test([==[${target}.BY_DESKTOP pattern matches no case: ${pattern}]==]\n"
           "           \"${CMAKE_COMMAND}\" -E false)\n"
           "endif()\n"
           "list(REMOVE_DUPLICATES desktops)\n"
           "foreach(desktop IN LISTS desktops)\n"
           "  list(JOIN \"cases of \${desktop}\" : filter)\n"
           "  add_test(\"\${desktop}\" [==[$<TARGET_FILE:${target}>]==] \"--gtest_filter=\${filter}\")\n"
           "  set_tests_properties(\"\${desktop}\" PROPERTIES RUN_SERIAL TRUE TIMEOUT 1500\n"
           "      SKIP_RETURN_CODE ${KORVASH_SKIPPED_STATUS}\n"
           "      WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
           "endforeach()\n")
  endforeach()
  file(GENERATE OUTPUT "${include}" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()

# korvash_test_suites(<target>): one ctest entry per suite of the test program, listed when ctest
# starts (and again whenever the program is newer than the listing).
function(korvash_test_suites target)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  set(script "${CMAKE_SOURCE_DIR}/cmake/add_test_suites.cmake")
  string(CONCAT content
    "if(NOT EXISTS \"$<TARGET_FILE:${target}>\")\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "  return()\n"
    "endif()\n"
    "if(NOT EXISTS \"${base}.cmake\" OR\n"
    "   NOT \"${base}.cmake\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\" OR\n"
    "   NOT \"${base}.cmake\" IS_NEWER_THAN \"${script}\")\n"
    "  set(EXECUTABLE \"$<TARGET_FILE:${target}>\")\n"
    "  set(LISTING \"${base}.cmake\")\n"
    "  set(TIMEOUT 1500)\n"
    "  set(SKIPPED_STATUS ${KORVASH_SKIPPED_STATUS})\n"
    "  set(LABEL ${target})\n"
    "  include(\"${script}\")\n"
    "endif()\n"
    "include(\"${base}.cmake\")\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# korvash_module(<module> <source> LIBRARY <library> DEFINE <macro> DEPS <targets...>)
# A shared module the program loads itself at first use (dlopen), so that the libraries it
# stands on are mapped only then. It is built beside the program, where the loader looks
# first; <library> gets <macro> defined to the module's path in the build as a second place.
function(korvash_module module source)
  cmake_parse_arguments(ARG "" "LIBRARY;DEFINE" "DEPS" ${ARGN})
  add_library(${module} MODULE ${source})
  target_include_directories(${module} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${module} PRIVATE ${ARG_DEPS})
  set_target_properties(${module} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                                             CXX_VISIBILITY_PRESET hidden)
  target_compile_definitions(${ARG_LIBRARY} PRIVATE ${ARG_DEFINE}="$<TARGET_FILE:${module}>")
  add_dependencies(${ARG_LIBRARY} ${module})
endfunction()

# korvash_warnings_as_errors(<folder>...)
# Every target defined in the named source folders, or below them, fails to build on a compiler
# warning. Called once all targets exist. The tests' folders are left out on purpose.
function(korvash_warnings_as_errors)
  set(pending ${CMAKE_SOURCE_DIR})
  while(pending)
    list(POP_FRONT pending folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subfolders})
    set(wanted FALSE)
    foreach(root ${ARGN})
      cmake_path(IS_PREFIX root ${folder} NORMALIZE inside)
      if(inside)
        set(wanted TRUE)
      endif()
    endforeach()
    if(NOT wanted)
      continue()
    endif()
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        target_compile_options(${target} PRIVATE -Werror)
      endif()
    endforeach()
  endwhile()
endfunction()

# korvash_check_library_layers(): the libraries stand on each other in layers: none links one
# that links it back, directly or through others (neither could then be built, linked or tested
# without the other). Called once every library is added; a cycle fails the configuration and
# is named.
function(korvash_check_library_layers)
  get_property(libraries GLOBAL PROPERTY KORVASH_LIBRARIES)
  foreach(library IN LISTS libraries)
    set(reached "")
    set(frontier ${library})
    while(frontier)
      list(POP_FRONT frontier next)
      get_target_property(links ${next} LINK_LIBRARIES)
      if(NOT links)
        continue()
      endif()
      foreach(linked IN LISTS links)
        if(linked STREQUAL library)
          message(FATAL_ERROR "the library ${library} links itself back through ${next}: "
                              "let one of them stand on the other only")
        endif()
        if(linked IN_LIST libraries AND NOT linked IN_LIST reached)
          list(APPEND reached ${linked})
          list(APPEND frontier ${linked})
        endif()
      endforeach()
    endwhile()
  endforeach()
endfunction()
