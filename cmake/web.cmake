# The browser build (emcmake, Debian's emscripten). The native packages the code names are stood in
# for by targets of the same names: SDL2 from its web build (CMAKE_PREFIX_PATH, see
# scripts/build-web), OpenAL and GL ES 3.0 from emscripten itself, and the header-only or
# prebuilt libraries compiled here from Debian's headers. No exceptions and no threads.
set(ZV_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host_include)
file(MAKE_DIRECTORY ${ZV_HOST_INCLUDE})
# Only these headers of the build machine are seen, never its C library's.
foreach(h nlohmann stb tiny_gltf.h)
  file(CREATE_LINK /usr/include/${h} ${ZV_HOST_INCLUDE}/${h} SYMBOLIC)
endforeach()

add_compile_options(-fno-exceptions)
add_compile_definitions(JSON_NOEXCEPTION=1 TINYGLTF_NOEXCEPTION=1)

find_package(SDL2 REQUIRED CONFIG)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${ZV_HOST_INCLUDE})

# stb: the implementations libstb.so holds natively, in one file.
add_library(zv_web_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web/stb_impl.c)
target_include_directories(zv_web_stb PUBLIC ${ZV_HOST_INCLUDE} ${ZV_HOST_INCLUDE}/stb)
target_compile_options(zv_web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS zv_web_stb)

add_library(zv_web_tinygltf STATIC ${CMAKE_SOURCE_DIR}/cmake/web/tinygltf_impl.cpp)
target_link_libraries(zv_web_tinygltf PUBLIC nlohmann_json::nlohmann_json)
# Images are decoded by the loader's own callback, and nothing reads or writes files; every user
# sees the same settings, so no default callback is left to link.
target_compile_definitions(zv_web_tinygltf PUBLIC TINYGLTF_NO_STB_IMAGE TINYGLTF_NO_STB_IMAGE_WRITE
  TINYGLTF_NO_EXTERNAL_IMAGE)
target_compile_options(zv_web_tinygltf PRIVATE -w)
add_library(TinyGLTF::TinyGLTF ALIAS zv_web_tinygltf)

add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES openal)

# Native-only libraries: nothing to link in the browser (their sources are left out).
foreach(t CURL::libcurl Boost::headers OpenSSL::SSL OpenSSL::Crypto Threads::Threads
          PkgConfig::SECRET PkgConfig::SODIUM)
  add_library(${t} INTERFACE IMPORTED)
endforeach()

# The packaged-asset root to preload: the native build's, where tools/assetgen has added the
# generated assets (scripts/build-web builds it first).
set(ZV_WEB_ASSETS ${CMAKE_SOURCE_DIR}/build/assets_root CACHE PATH "Packaged assets to preload")
if(NOT EXISTS ${ZV_WEB_ASSETS}/assets/.generated_stamp)
  message(FATAL_ERROR "No generated assets in ${ZV_WEB_ASSETS}: run ./scripts/build-web")
endif()

# What the client executable links with (app/CMakeLists.txt).
set(ZV_WEB_LINK_OPTIONS
  -fno-exceptions -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728 -sFETCH=1 -sFETCH_SUPPORT_INDEXEDDB=0 -lwebsocket.js
  -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/engine/platform/web/page_glue.js"
  "SHELL:--preload-file ${ZV_WEB_ASSETS}@/assets_root"
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free)
# emscripten's optimiser steps run on Node and need Debian's acorn from NODE_PATH.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
