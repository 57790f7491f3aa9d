# The standard library's and glm's headers that nearly every file here includes, parsed once per target
# instead of once per file (they were most of a file's compile time). Only targets of several files take
# them: for one or two files the header's own compile costs more than it saves.
option(CANNON_PCH "Precompile the headers every file includes, once per target" ON)

set(CANNON_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <string> <string_view>
  <unordered_map> <utility> <vector>)

# cannon_precompile(TARGET [HEADER ...]): the common headers, glm's, and any more named.
function(cannon_precompile target)
  # Through ccache (tools/test.sh) its cache serves repeat builds, and a file compiled against a
  # precompiled header is one it will not cache; the web build compiles with emscripten's own rules. A
  # unity batch parses those headers once anyway, and the header's own compile then costs more than it
  # saves.
  if(NOT CANNON_PCH OR EMSCRIPTEN OR CMAKE_CXX_COMPILER_LAUNCHER OR CMAKE_UNITY_BUILD)
    return()
  endif()
  # g++ 12 reports the same impossible std::string copies (bug 105329) as out-of-bounds reads once
  # <string> comes precompiled; the sanitizer build checks real ones at run time.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overread)
  endif()
  target_precompile_headers(${target} PRIVATE ${CANNON_PCH_HEADERS} <glm/glm.hpp> <glm/gtc/quaternion.hpp>
                            ${ARGN})
endfunction()
