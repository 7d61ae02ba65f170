# Helpers shared by every deliverable's CMakeLists.txt.
#
# lv_library(<name> [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
#   A shared library from every .cpp file of the current folder and of its subsystem
#   folders one level down (never tests/, testkit/ or tools/, which holds programs the
#   build runs). Include paths start at the repository root.
#
# lv_test(<name> [DEPS <targets>...] [SOURCES <files>...] [EXCLUDE <files>...] [LOCALES <tags>...])
#   A GoogleTest binary from the .cpp files of tests/ and its folders one level down
#   (never tests/data/, tests/server/ or tests/probe/, nor the EXCLUDE files, which
#   belong to a library of their own), or from SOURCES, linked with the test kit. Its
#   test data folder is lvtest::TestDataDir() (testkit/TestFiles.h). With LOCALES, the
#   binary runs once more for each locale tag, with LV_LOCALE set to it.

# lv_precompile(<target> <header>)
#   Compiles <header> once for the target and has its C++ sources read it first, when the
#   build uses precompiled headers (LV_PCH) and the target has at least LV_PCH_MIN_SOURCES
#   sources: a precompiled header costs a compile of its own and, with debug information,
#   about 100 MB, which pays only where many sources read it.
function(lv_precompile target header)
  if(NOT LV_PCH)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cc)$")
  list(LENGTH sources count)
  if(count LESS LV_PCH_MIN_SOURCES)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/${header}>")
  if(CCACHE_PROGRAM)
    # ccache sees a precompiled header in gcc's preprocessed output only with this flag.
    target_compile_options(${target} PRIVATE "$<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-fpch-preprocess>")
  endif()
endfunction()

function(lv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
                                        "${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp")
    list(FILTER sources EXCLUDE REGEX "/(tests|testkit|tools)/[^/]*\\.cpp$")
  endif()
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET default)
  lv_precompile(${name} cmake/pch/StdPch.h)
endfunction()

function(lv_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES;EXCLUDE;LOCALES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp"
                                        "${CMAKE_CURRENT_SOURCE_DIR}/tests/*/*.cpp")
    # tests/server/ and tests/probe/ hold libraries that the tests load, built on their own.
    list(FILTER sources EXCLUDE REGEX "/tests/(data|server|probe)/[^/]*\\.cpp$")
  endif()
  foreach(excluded IN LISTS ARG_EXCLUDE)
    get_filename_component(excluded "${excluded}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(REMOVE_ITEM sources "${excluded}")
  endforeach()
  # The two folders go into a source of their own (declared in testkit/TestFiles.h) rather
  # than onto every compile line, so the test objects stay the same in every checkout.
  set(paths_source "${CMAKE_CURRENT_BINARY_DIR}/${name}_paths.cpp")
  file(CONFIGURE OUTPUT "${paths_source}" CONTENT [=[
#include <string>
namespace lvtest {
const std::string& TestDataDir() {
  static const std::string dir = "@CMAKE_CURRENT_SOURCE_DIR@/tests/data/";
  return dir;
}
const std::string& SourceDir() {
  static const std::string dir = "@CMAKE_SOURCE_DIR@/";
  return dir;
}
}  // namespace lvtest
]=] @ONLY)
  add_executable(${name} ${sources} "${paths_source}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} lvtestkit GTest::gtest GTest::gmock)
  add_dependencies(${name} lv_resources)
  lv_precompile(${name} cmake/pch/TestPch.h)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "LV_LOCALE=en-US")
  foreach(tag IN LISTS ARG_LOCALES)
    add_test(NAME ${name}.${tag} COMMAND ${name})
    set_tests_properties(${name}.${tag} PROPERTIES ENVIRONMENT "LV_LOCALE=${tag}")
  endforeach()
endfunction()

# lv_resources(<target> MODULE <name> [MAIN] [STRINGS <file>...] [RESOURCE <type> <name> <file>]...)
#   Compiles string tables and named resources into <target> and registers them under the
#   module name <name> (its file name as the system knows it, e.g. "core.dll") while the
#   target is loaded; MAIN marks the program, where lookups for modules that are not loaded
#   go. STRINGS files are UTF-8 lines "<id><TAB><text>" (format in
#   platform/base/tools/resource_compiler.py); each RESOURCE embeds a file's bytes under a
#   type and a name. Relative paths are taken from the current source folder. A target may
#   carry several modules, one call each.
function(lv_resources target)
  set(module "")
  set(main OFF)
  set(strings "")
  set(resource_args "")
  set(depends "")
  set(mode "")
  set(pending "")
  foreach(arg IN LISTS ARGN)
    if(mode STREQUAL "RESOURCE")
      list(APPEND pending "${arg}")
      list(LENGTH pending n)
      if(n EQUAL 3)
        list(GET pending 0 rtype)
        list(GET pending 1 rname)
        list(GET pending 2 rfile)
        get_filename_component(rfile "${rfile}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        list(APPEND resource_args --resource "${rtype}" "${rname}" "${rfile}")
        list(APPEND depends "${rfile}")
        set(pending "")
        set(mode "")
      endif()
    elseif(arg STREQUAL "MODULE")
      set(mode "MODULE")
    elseif(arg STREQUAL "MAIN")
      set(main ON)
      set(mode "")
    elseif(arg STREQUAL "STRINGS")
      set(mode "STRINGS")
    elseif(arg STREQUAL "RESOURCE")
      set(mode "RESOURCE")
    elseif(mode STREQUAL "MODULE")
      set(module "${arg}")
      set(mode "")
    elseif(mode STREQUAL "STRINGS")
      get_filename_component(sfile "${arg}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      list(APPEND strings --strings "${sfile}")
      list(APPEND depends "${sfile}")
    else()
      message(FATAL_ERROR "lv_resources(${target}): unexpected argument '${arg}'")
    endif()
  endforeach()
  if(pending)
    message(FATAL_ERROR "lv_resources(${target}): RESOURCE needs <type> <name> <file>")
  endif()
  if(module STREQUAL "")
    message(FATAL_ERROR "lv_resources(${target}): MODULE <name> is required")
  endif()

  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(compiler "${CMAKE_SOURCE_DIR}/platform/base/tools/resource_compiler.py")
  string(MAKE_C_IDENTIFIER "${target}_${module}" stem)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${stem}_resources.cpp")
  set(main_flag "")
  if(main)
    set(main_flag --main)
  endif()
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${Python3_EXECUTABLE}" "${compiler}" --module "${module}" ${main_flag} --output "${output}"
            ${strings} ${resource_args}
    DEPENDS "${compiler}" ${depends}
    COMMENT "Compiling the resources of ${module} for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  target_link_libraries(${target} PRIVATE platform_base)
endfunction()
