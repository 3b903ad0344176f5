# A precompiled header for the game library: the standard library, the JSON reader and the UI
# toolkit's index, which nearly every game file reads. Project headers that change often stay out,
# so touching one rebuilds only the files that include it. The test binaries go without: with a
# precompiled header GCC 12 reports std::string's own copies as out of bounds (-Warray-bounds),
# which the same files built without one do not show.
option(ZV_PCH "Precompile the game library's common headers" ON)

function(zv_use_pch target)
  if(NOT ZV_PCH OR EMSCRIPTEN OR ZV_FUZZ)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <algorithm> <array> <cmath> <cstdint> <deque> <functional> <map> <memory> <optional> <set>
    <string> <string_view> <unordered_map> <utility> <vector>
    ${CMAKE_SOURCE_DIR}/engine/util/json.h ${CMAKE_SOURCE_DIR}/engine/ui/ui.h)
endfunction()
