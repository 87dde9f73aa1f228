# Shared helpers for the subsystem, test and benchmark folders.

# qv_add_library(<name> [DEPS libs...]): a static library of every .cpp in the calling folder.
function(qv_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# qv_add_test_folder(<name> [DEPS libs...] [GUI]): one GoogleTest program of every .cpp in the
# calling folder. Tests run with the source tree's data folder as working directory unless a
# test sets its own. GUI test programs run under xvfb-run.
function(qv_add_test_folder name)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(QV_UNITY_TESTS)
    qv_test_batches(batches ${name} ${srcs})
    # The files stay in the program's sources for editors; the batches compile them.
    set_source_files_properties(${srcs} PROPERTIES HEADER_FILE_ONLY ON)
    add_executable(${name} ${batches} ${srcs})
    # GCC takes an included test file for a header and warns that its fixtures in an anonymous
    # namespace are bases of tests with external linkage; in a batch that is as intended.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  else()
    add_executable(${name} ${srcs})
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  # Programs that can start a game end a crash reporter started as themselves at once.
  set(test_main GTest::gtest_main)
  if("qv_shell" IN_LIST ARG_DEPS)
    set(test_main qv_test_main_shell)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock ${test_main} Threads::Threads)
  # GoogleTest and the standard headers every test file pulls in are parsed once per program,
  # not once per file, and the test code itself is built with light optimisation (the code under
  # test comes optimised from its libraries): most of a test file's compile time went there.
  target_precompile_headers(${name} PRIVATE
    <gtest/gtest.h> <gmock/gmock.h> <algorithm> <chrono> <filesystem> <fstream> <functional>
    <map> <memory> <set> <sstream> <string> <thread> <vector>)
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O1>)
  if(CCACHE_PROGRAM)
    # ccache caches files built over a precompiled header only when told to trust its defines
    # and times; test code uses neither __DATE__ nor __TIME__.
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${CCACHE_PROGRAM}")
  endif()
  qv_test_paths(${name}
    QV_SOURCE_DIR "${CMAKE_SOURCE_DIR}"
    QV_BINARY_DIR "${CMAKE_BINARY_DIR}"
    QV_TEST_DATA_DIR "${CMAKE_CURRENT_SOURCE_DIR}/data")
  if(ARG_GUI)
    # Every run of the program (discovery and each test) gets its own X server.
    set_target_properties(${name} PROPERTIES
      CROSSCOMPILING_EMULATOR "xvfb-run;-a;-s;-screen 0 1280x1024x24")
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      PROPERTIES LABELS gui
      DISCOVERY_TIMEOUT 120
      TEST_PREFIX "${name}.")
  else()
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      DISCOVERY_TIMEOUT 60
      TEST_PREFIX "${name}.")
  endif()
endfunction()

# qv_test_batches(<out> <target> <sources>...): the test files in batches of eight, each batch a
# generated file that includes them. Loading the precompiled header and parsing the project's
# headers took most of a small test file's compile time; batched, a cold build of the tests takes
# about a third of the CPU time. The batches include their files by a path relative to
# themselves, so that they read alike in every clone and ccache hits from one to another.
# Names at a test file's top level (anonymous namespaces included) share a batch with seven other
# files: give them names of their own, or share one header's helper.
function(qv_test_batches out target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  set(batches "")
  set(content "")
  set(count 0)
  set(sources ${ARGN})
  list(LENGTH sources left)
  foreach(src IN LISTS sources)
    file(RELATIVE_PATH rel ${dir} ${src})
    string(APPEND content "#include \"${rel}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR left "${left} - 1")
    if(count EQUAL 8 OR left EQUAL 0)
      list(LENGTH batches index)
      set(batch ${dir}/batch_${index}.cpp)
      # Written only when it changes, so a new configure rebuilds nothing.
      file(CONFIGURE OUTPUT ${batch} CONTENT "// Generated: a batch of ${target}'s files.\n${content}" @ONLY)
      list(APPEND batches ${batch})
      set(content "")
      set(count 0)
    endif()
  endforeach()
  set(${out} ${batches} PARENT_SCOPE)
endfunction()

# qv_test_paths(<target> NAME VALUE ...): paths a test program is built with (VALUE may hold
# generator expressions such as $<TARGET_FILE:...>). In the code each NAME is a `const char*`;
# the values live in one small generated file per path, so every other file of the program
# compiles alike in any checkout and ccache hits from one clone to another.
function(qv_test_paths target)
  set(args ${ARGN})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_paths)
  get_property(names TARGET ${target} PROPERTY QV_TEST_PATH_NAMES)
  set(first_call TRUE)
  if(names)
    set(first_call FALSE)
  endif()
  while(args)
    list(POP_FRONT args name value)
    file(GENERATE OUTPUT ${dir}/${name}.cpp CONTENT
      "extern const char* const qv_path_${name};\nconst char* const qv_path_${name} = \"${value}\";\n")
    target_sources(${target} PRIVATE ${dir}/${name}.cpp)
    # One line of its own needs no precompiled header, and loading one took seconds a file.
    set_source_files_properties(${dir}/${name}.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    target_compile_definitions(${target} PRIVATE ${name}=qv_path_${name})
    list(APPEND names ${name})
  endwhile()
  set_property(TARGET ${target} PROPERTY QV_TEST_PATH_NAMES ${names})
  set(declarations "// Generated: the paths this test program was built with.\n")
  foreach(name IN LISTS names)
    string(APPEND declarations "extern const char* const qv_path_${name};\n")
  endforeach()
  # Written only when it changes, so a new configure rebuilds nothing.
  file(CONFIGURE OUTPUT ${dir}/qv_test_paths.h CONTENT "${declarations}")
  # Every file of the program sees the declarations through its precompiled header.
  if(first_call)
    # By its name on the include path, so that the header list reads alike in every checkout.
    target_include_directories(${target} PRIVATE ${dir})
    target_precompile_headers(${target} PRIVATE <qv_test_paths.h>)
    if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
      target_compile_options(${target} PRIVATE "SHELL:-include qv_test_paths.h")
    endif()
  endif()
endfunction()

# qv_add_bench(<name> <source> [DEPS libs...]): a Google Benchmark program; built, never run by CI.
function(qv_add_bench name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# qv_add_subfolders(): adds every subfolder of the calling folder that has a CMakeLists.txt,
# so that a new test, benchmark or tool folder joins the build without further edits.
function(qv_add_subfolders)
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS dirs)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
