# `cmake --install build --prefix P [--strip]`: the executables in P/bin, their packaged resources in
# P/share/cannon-run/resources (found relative to the executable, so the whole tree can move), the menu
# entry, the AppStream metainfo, the icon and the manual pages; GNUInstallDirs' variables move any of them.
if(EMSCRIPTEN)
  return()
endif()

add_subdirectory(${CMAKE_SOURCE_DIR}/src/app/desktop/icon ${CMAKE_BINARY_DIR}/icon-maker)

# The AppStream metainfo with this version's release entry.
set(CANNON_METAINFO ${CMAKE_BINARY_DIR}/data/cannon-run.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/data/cannon-run.metainfo.xml.in ${CANNON_METAINFO} @ONLY)

# CANNON_INSTALL_BINDIR and CANNON_INSTALL_RESOURCESDIR come from the top-level CMakeLists.txt, which
# also tells the front ends the way from one to the other.

foreach(exe cannon cannon-sim cannon-scores)
  if(TARGET ${exe})
    install(TARGETS ${exe} RUNTIME DESTINATION ${CANNON_INSTALL_BINDIR})
  endif()
endforeach()
install(DIRECTORY ${CANNON_RESOURCES_DIR}/ DESTINATION ${CANNON_INSTALL_RESOURCESDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/cannon-run.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CANNON_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CANNON_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NOTICE ${CMAKE_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cannon-run)
install(FILES ${CMAKE_SOURCE_DIR}/docs/cannon.6 ${CMAKE_SOURCE_DIR}/docs/cannon-sim.6
              ${CMAKE_SOURCE_DIR}/docs/cannon-scores.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

if(CANNON_TESTS)
  # The desktop's own validators, where they are installed (tools/deps.sh installs them).
  find_program(CANNON_APPSTREAMCLI appstreamcli)
  if(CANNON_APPSTREAMCLI)
    add_test(NAME InstallCheck.MetainfoIsValid
             COMMAND ${CMAKE_COMMAND} -DTOOL=${CANNON_APPSTREAMCLI} -DFILE=${CANNON_METAINFO}
                     -P ${CMAKE_SOURCE_DIR}/cmake/ValidateDesktopData.cmake)
  endif()
  find_program(CANNON_DESKTOP_FILE_VALIDATE desktop-file-validate)
  if(CANNON_DESKTOP_FILE_VALIDATE)
    add_test(NAME InstallCheck.MenuEntryIsValid
             COMMAND ${CANNON_DESKTOP_FILE_VALIDATE} ${CMAKE_SOURCE_DIR}/data/cannon-run.desktop)
  endif()
  # Every program's --version and the metainfo's release say PROJECT_VERSION, and nothing else does.
  set(programs)
  foreach(exe cannon cannon-sim cannon-scores)
    if(TARGET ${exe})
      list(APPEND programs $<TARGET_FILE:${exe}>)
    endif()
  endforeach()
  add_test(NAME InstallCheck.EveryProgramSaysTheProjectVersion
           COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION} -DDATE=${CANNON_RELEASE_DATE}
                   -DMETAINFO=${CANNON_METAINFO} "-DPROGRAMS=${programs}" -P ${CMAKE_SOURCE_DIR}/cmake/VersionCheck.cmake)
  add_test(NAME InstallCheck.MovedInstallFindsItsResources
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DWORK_DIR=${CMAKE_BINARY_DIR}/install-check
                   -P ${CMAKE_SOURCE_DIR}/cmake/InstallCheck.cmake)
endif()
