# Helpers shared by every deliverable's CMakeLists.txt.
#
# lv_library(<name> [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
#   A shared library from every .cpp file of the current folder (the folder's tests/
#   are not part of it). Include paths start at the repository root.
#
# lv_test(<name> [DEPS <targets>...] [SOURCES <files>...] [LOCALES <tags>...])
#   A GoogleTest binary from the .cpp files of tests/ (or SOURCES), linked with the
#   test kit. Its test data folder is passed as LV_TEST_DATA_DIR. With LOCALES, the
#   binary runs once more for each locale tag, with LV_LOCALE set to it.

function(lv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET default)
endfunction()

function(lv_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES;LOCALES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} lvtestkit GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    LV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data/"
    LV_SOURCE_DIR="${CMAKE_SOURCE_DIR}/")
  add_dependencies(${name} lv_resources)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "LV_LOCALE=en-US")
  foreach(tag IN LISTS ARG_LOCALES)
    add_test(NAME ${name}.${tag} COMMAND ${name})
    set_tests_properties(${name}.${tag} PROPERTIES ENVIRONMENT "LV_LOCALE=${tag}")
  endforeach()
endfunction()
