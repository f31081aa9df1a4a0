# Helpers shared by every folder's CMakeLists.txt.

# ov_library(NAME <target> [DEPS <targets...>]): a static library of every .cpp in the
# calling folder (recursively), with the project root on its include path.
function(ov_library)
  cmake_parse_arguments(A "" "NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${A_NAME} STATIC ${srcs})
  target_include_directories(${A_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${A_NAME} PUBLIC ${A_DEPS})
  # The browser build finds its preloaded data under OVELSPIRE_WEB_ROOT (cmake/Web.cmake).
  if(EMSCRIPTEN)
    set(source_root "${OVELSPIRE_WEB_ROOT}")
    set(build_root "${OVELSPIRE_WEB_ROOT}/build")
  else()
    set(source_root "${CMAKE_SOURCE_DIR}")
    set(build_root "${CMAKE_BINARY_DIR}")
  endif()
  target_compile_definitions(${A_NAME} PUBLIC
    OVELSPIRE_SOURCE_ROOT="${source_root}"
    OVELSPIRE_BUILD_ROOT="${build_root}")
  if(A_NAME MATCHES "^ov_engine_")
    set_property(GLOBAL APPEND PROPERTY OV_ENGINE_LIBS ${A_NAME})
  endif()
endfunction()

# ov_test(NAME <target> DIR <folder> [LIBS <targets...>]): one GoogleTest executable of every
# .cpp in DIR, registered with CTest.
function(ov_test)
  cmake_parse_arguments(A "" "NAME;DIR" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${A_NAME} ${srcs})
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${A_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
