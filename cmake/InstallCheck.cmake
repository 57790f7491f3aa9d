# Run by CTest: installs the build into a fresh prefix, moves the prefix elsewhere and starts the moved
# cannon-sim from an unrelated folder, which must find its packaged resources relative to itself.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P InstallCheck.cmake
foreach(v BUILD_DIR WORK_DIR)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "InstallCheck: ${v} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/first
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "InstallCheck: cmake --install failed (${rc})")
endif()
file(RENAME ${WORK_DIR}/first ${WORK_DIR}/moved)
set(prefix ${WORK_DIR}/moved)

set(expected
  bin/cannon-sim
  share/cannon-run/resources/datos.json
  share/cannon-run/resources/DejaVuSans.ttf
  share/applications/cannon-run.desktop
  share/metainfo/cannon-run.metainfo.xml
  share/man/man6/cannon.6
  share/man/man6/cannon-sim.6)
if(EXISTS ${BUILD_DIR}/cannon)
  list(APPEND expected bin/cannon)
endif()
foreach(size 48 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/cannon-run.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "InstallCheck: ${f} is missing from the install")
  endif()
  if(f MATCHES "[.]png$")
    file(READ ${prefix}/${f} head LIMIT 8 HEX)
    if(NOT head STREQUAL "89504e470d0a1a0a")
      message(FATAL_ERROR "InstallCheck: ${f} is not a PNG file")
    endif()
  endif()
endforeach()

# The workshop reads the stats table from the packaged resources as it starts.
execute_process(COMMAND ${prefix}/bin/cannon-sim --scene Taller --seconds 0.2 --log ${WORK_DIR}/log.txt
                        --summary ${WORK_DIR}/summary.json
                WORKING_DIRECTORY ${WORK_DIR}/elsewhere RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "InstallCheck: the moved cannon-sim exited with ${rc}")
endif()
file(READ ${WORK_DIR}/log.txt log)
if(NOT log MATCHES "Entra Taller" OR log MATCHES "not loaded|Could not read|not found")
  message(FATAL_ERROR "InstallCheck: the moved cannon-sim did not find its resources; its log:\n${log}")
endif()

# As a script uses it: the summary alone on standard output, nothing on standard error.
execute_process(COMMAND ${prefix}/bin/cannon-sim --autoplay --seconds 3 WORKING_DIRECTORY ${WORK_DIR}/elsewhere
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(JSON frames ERROR_VARIABLE jsonError GET "${out}" frames)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR jsonError OR NOT frames EQUAL 180)
  message(FATAL_ERROR "InstallCheck: cannon-sim > out.json gave (${rc}) '${out}' with '${err}' on standard error")
endif()
execute_process(COMMAND ${prefix}/bin/cannon-sim --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^cannon-sim \\(Cannon Run\\) [0-9]")
  message(FATAL_ERROR "InstallCheck: the moved cannon-sim --version said '${out}' (${rc})")
endif()

if(EXISTS ${prefix}/bin/cannon)
  execute_process(COMMAND ${prefix}/bin/cannon --version WORKING_DIRECTORY ${WORK_DIR}/elsewhere
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^cannon \\(Cannon Run\\) [0-9]")
    message(FATAL_ERROR "InstallCheck: the moved cannon --version said '${out}' (${rc})")
  endif()
endif()
file(REMOVE_RECURSE ${WORK_DIR})
