# Unity builds: each target's sources compiled a batch at a time in one file, so the engine's headers
# (Engine.h and what it pulls in), gtest's and the standard library's are parsed and instantiated once
# per batch instead of once per file. Every target but the one-file ones; a file's own helpers need
# names no other file of its target uses (the compiler says which when two meet).
# -DCANNON_UNITY=OFF builds file by file: quicker after editing one .cpp, and it shows a file that
# forgot an include a batch-mate happened to bring.
option(CANNON_UNITY "Compile each target's sources in batches (a unity build)" ON)
set(CANNON_UNITY_BATCH 8 CACHE STRING "Source files per unity batch")
if(CANNON_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${CANNON_UNITY_BATCH})
  # g++ takes a .cpp included by the batch file for a header, and a class there that holds a type of its
  # file's anonymous namespace for one every includer would define differently.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()
