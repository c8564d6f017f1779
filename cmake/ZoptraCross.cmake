# What a cross build (the Windows build with mingw-w64) does differently: the resource generator
# runs on the build machine, GoogleTest is compiled from Debian's sources for the target, and the
# header-only JSON reader is taken from the build machine without its other system headers.

# The layers that build for Windows: all but the window (ui/ and app/gui need Qt for Windows,
# which the build machine lacks) and the tools of the build machine.
set(ZOPTRA_WINDOWS_LAYERS core comm protocol imaging resources engine app)

# nlohmann-json is a tree of headers that does not depend on the system; its package points at
# /usr/include, which would put the build machine's C library before mingw's. A folder holding
# only a link to it stands in.
set(zoptra_json_include ${PROJECT_BINARY_DIR}/cross-include)
file(MAKE_DIRECTORY ${zoptra_json_include})
if(NOT EXISTS ${zoptra_json_include}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${zoptra_json_include}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${zoptra_json_include})
set(nlohmann_json_FOUND TRUE)

# zoptra-resgen and zoptra-codepagegen for the build machine: ZOPTRA_HOST_RESGEN and
# ZOPTRA_HOST_CODEPAGEGEN name ones already built (for example the native build's), else both
# are built here from this source tree with the build machine's compiler.
set(ZOPTRA_HOST_RESGEN "" CACHE FILEPATH "zoptra-resgen built for the build machine")
set(ZOPTRA_HOST_CODEPAGEGEN "" CACHE FILEPATH "zoptra-codepagegen built for the build machine")
if(ZOPTRA_HOST_RESGEN AND ZOPTRA_HOST_CODEPAGEGEN)
  add_executable(zoptra-resgen IMPORTED GLOBAL)
  set_target_properties(zoptra-resgen PROPERTIES IMPORTED_LOCATION ${ZOPTRA_HOST_RESGEN})
  add_executable(zoptra-codepagegen IMPORTED GLOBAL)
  set_target_properties(zoptra-codepagegen PROPERTIES IMPORTED_LOCATION ${ZOPTRA_HOST_CODEPAGEGEN})
else()
  include(ExternalProject)
  set(host_dir ${PROJECT_BINARY_DIR}/host-tools)
  ExternalProject_Add(zoptra_host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${host_dir}
    CMAKE_ARGS -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOPTRA_HOST_TOOLS_ONLY=ON
               -DZOPTRA_BUILD_TESTS=OFF -DCMAKE_UNITY_BUILD=ON
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${host_dir} --target zoptra-resgen zoptra-codepagegen
    BUILD_BYPRODUCTS ${host_dir}/tools/resgen/zoptra-resgen
                     ${host_dir}/tools/codepagegen/zoptra-codepagegen
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  foreach(tool resgen codepagegen)
    add_executable(zoptra-${tool} IMPORTED GLOBAL)
    set_target_properties(zoptra-${tool} PROPERTIES
      IMPORTED_LOCATION ${host_dir}/tools/${tool}/zoptra-${tool})
    add_dependencies(zoptra-${tool} zoptra_host_tools)
  endforeach()
endif()

if(ZOPTRA_BUILD_TESTS)
  enable_testing()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(lib gtest gtest_main gmock gmock_main)
    # Not the project's code: its warnings are its own.
    set_target_properties(${lib} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
  include(GoogleTest)
endif()
