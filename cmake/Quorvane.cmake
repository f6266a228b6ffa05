# Shared build helpers. Every library globs its own folder, so adding a file needs no edit here.

function(qv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Most of a build is the compiler reading the same Qt, QCoro, JSON and GoogleTest headers and
# generating the same template code again for every file. Two things cut that:
#
# Precompiled headers: one per kind of target (cmake/pch/<kind>.h), built once by a target of its
# own and reused by every target of that kind, so the targets must share its compile options.
#
# Unity builds: the .cpp files of one folder are compiled together, up to QV_UNITY_BATCH in one
# translation unit, so adding a file only regroups its own folder. Files of one folder therefore
# must not define the same names in anonymous namespaces or as static functions; a file that does
# is listed as SEPARATE in its folder's CMakeLists and compiled on its own.

# qv_pch_holder(<kind> <libraries...>): the target that builds the precompiled header of one kind.
function(qv_pch_holder kind)
  if(NOT QV_PCH)
    return()
  endif()
  add_library(qv_pch_${kind} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/holder.cpp)
  target_link_libraries(qv_pch_${kind} PRIVATE ${ARGN})
  target_precompile_headers(qv_pch_${kind} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${kind}.h)
  set_target_properties(qv_pch_${kind} PROPERTIES AUTOMOC OFF)
  qv_warnings(qv_pch_${kind})
endfunction()

function(qv_use_pch target kind)
  if(NOT QV_PCH)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM qv_pch_${kind})
  # GCC's load of the header costs seconds even where nothing uses it, as in the moc file of a
  # target without Q_OBJECT classes; clang reads of it only what a file uses, and the moc files
  # that include every header of a library compile in half the time with it.
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    get_target_property(bin ${target} BINARY_DIR)
    set_source_files_properties(${bin}/${target}_autogen/mocs_compilation.cpp PROPERTIES
      SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# qpdf's JSON.hh destroys a vector of its own class while that class is still incomplete, which the
# C++20 standard library asserts against under clang before 16: there, what reads qpdf's headers is
# compiled as C++17 (and so cannot reuse a precompiled header made for C++20).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 16)
  set(QV_QPDF_CXX17 ON)
else()
  set(QV_QPDF_CXX17 OFF)
endif()
function(qv_qpdf_language target)
  if(QV_QPDF_CXX17)
    set_target_properties(${target} PROPERTIES CXX_STANDARD 17)
  endif()
endfunction()

# qv_unity(<target> [<files compiled on their own>...]): groups the target's .cpp files by folder
# into translation units of up to QV_UNITY_BATCH files.
function(qv_unity target)
  if(NOT QV_UNITY)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  get_target_property(target_dir ${target} SOURCE_DIR)
  set(separate)
  foreach(src IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    list(APPEND separate ${src})
  endforeach()
  set(keys)
  foreach(src IN LISTS srcs)
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${target_dir} NORMALIZE)
    if(NOT src MATCHES "\\.cpp$" OR src IN_LIST separate)
      continue()
    endif()
    cmake_path(RELATIVE_PATH src BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE rel)
    cmake_path(GET rel PARENT_PATH dir)
    string(MAKE_C_IDENTIFIER "${dir}" key)
    list(APPEND keys ${key})
    list(APPEND files_${key} ${src})
  endforeach()
  list(REMOVE_DUPLICATES keys)
  foreach(key IN LISTS keys)
    list(LENGTH files_${key} count)
    math(EXPR batches "(${count} + ${QV_UNITY_BATCH} - 1) / ${QV_UNITY_BATCH}")
    set(index 0)
    foreach(src IN LISTS files_${key})
      # Even batches: eleven files become six and five, not eight and three.
      math(EXPR batch "${index} * ${batches} / ${count}")
      set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${key}_${batch})
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # Within a unity file every .cpp counts as an included header, so GCC would warn about each
  # anonymous-namespace type that a coroutine frame or class of that file holds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# qv_library(<name> [NO_RECURSE] [DIRS <subfolders...>] [DEPS <targets...>] [RESOURCES <qrc files...>]
#            [SEPARATE <files...>])
# Without DIRS the whole current folder is globbed (recursively unless NO_RECURSE). SEPARATE files
# stay out of the unity batches (see above).
function(qv_library name)
  cmake_parse_arguments(A "NO_RECURSE" "" "DIRS;DEPS;RESOURCES;SEPARATE" ${ARGN})
  set(srcs)
  if(A_DIRS)
    foreach(d ${A_DIRS})
      file(GLOB_RECURSE part CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h)
      list(APPEND srcs ${part})
    endforeach()
  elseif(A_NO_RECURSE)
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  if(QV_SHARED_LIBS)
    add_library(${name} SHARED ${srcs} ${A_RESOURCES})
  else()
    add_library(${name} STATIC ${srcs} ${A_RESOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  qcoro_enable_coroutines()
  qv_warnings(${name})
  qv_unity(${name} ${A_SEPARATE})
  if("Qt6::Widgets" IN_LIST A_DEPS)
    qv_use_pch(${name} gui)
  else()
    qv_use_pch(${name} core)
  endif()
endfunction()

# qv_test(<name> [GUI] [QPDF] LIBS <targets...> [SEPARATE <files...>]): one test binary from every
# .cpp in the current folder. QPDF: the test reads qpdf's headers (see qv_qpdf_language).
function(qv_test name)
  cmake_parse_arguments(A "GUI;QPDF" "" "LIBS;SOURCES;SEPARATE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs} ${A_SOURCES})
  if(A_GUI)
    set(main qv_test_main_gui)
  else()
    set(main qv_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${A_LIBS} qv_test_support ${main} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  qv_warnings(${name})
  qv_unity(${name} ${A_SEPARATE})
  if(A_QPDF AND QV_QPDF_CXX17)
    qv_qpdf_language(${name})
  elseif(A_GUI)
    qv_use_pch(${name} test_gui)
  else()
    qv_use_pch(${name} test_core)
  endif()
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# qv_fuzz(<name> SOURCE <file> LIBS <targets...>): a regression runner over fuzz/corpus/<name>
# that always builds, and a libFuzzer binary when QV_FUZZ is on and the compiler is clang.
function(qv_fuzz name)
  cmake_parse_arguments(A "" "SOURCE" "LIBS" ${ARGN})
  add_executable(${name}_replay ${A_SOURCE} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_link_libraries(${name}_replay PRIVATE ${A_LIBS})
  qv_warnings(${name}_replay)
  qv_use_pch(${name}_replay core)
  add_test(NAME ${name}_corpus COMMAND ${name}_replay ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  if(QV_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name} ${A_SOURCE})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
  endif()
endfunction()

# qv_bench(<name> SOURCES <files...> LIBS <targets...>)
function(qv_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/bench/bench_main.cpp ${PROJECT_SOURCE_DIR}/bench/bench_hooks.cpp)
  target_link_libraries(${name} PRIVATE ${A_LIBS} qv_platform benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  qv_warnings(${name})
  qv_unity(${name})
endfunction()
