# The WebAssembly build (emcmake cmake ...). Header-only libraries come from a staged folder that holds
# only glm, nlohmann and stb, so nothing else of the host's /usr/include can leak into a browser build.
set(CANNON_HOST_INCLUDE /usr/include CACHE PATH "Where the host's glm, nlohmann and stb headers are staged from")
set(CANNON_STAGED_INCLUDE ${CMAKE_BINARY_DIR}/staged-include)
foreach(lib glm nlohmann stb)
  if(NOT EXISTS ${CANNON_HOST_INCLUDE}/${lib})
    message(FATAL_ERROR "web: ${CANNON_HOST_INCLUDE}/${lib} not found (tools/deps.sh installs it)")
  endif()
  if(NOT EXISTS ${CANNON_STAGED_INCLUDE}/${lib})
    file(COPY ${CANNON_HOST_INCLUDE}/${lib} DESTINATION ${CANNON_STAGED_INCLUDE})
  endif()
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CANNON_STAGED_INCLUDE})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CANNON_STAGED_INCLUDE})
set(STB_INCLUDE_DIR ${CANNON_STAGED_INCLUDE}/stb CACHE PATH "" FORCE)

# -O2 with WebAssembly exceptions: -Os/-Oz are smaller but ran five times slower.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
set(CANNON_TESTS OFF CACHE BOOL "" FORCE)
set(CANNON_BENCH OFF CACHE BOOL "" FORCE)

# The headless game also runs under node (to check it plays exactly as the native build), reading the
# real file system so --resources and --prefs mean what they mean natively.
function(cannon_web_node_programs)
  if(TARGET cannon-sim)
    target_link_options(cannon-sim PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
  endif()
endfunction()
