# `cmake --install build --prefix P`: the executables in P/bin, their packaged resources in
# P/share/cannon-run/resources (found relative to the executable, so the whole tree can move), the menu
# entry, the icon and the manual page.
if(EMSCRIPTEN)
  return()
endif()

add_subdirectory(${CMAKE_SOURCE_DIR}/src/app/desktop/icon ${CMAKE_BINARY_DIR}/icon-maker)

# The front ends look for ../share/cannon-run/resources beside their own folder, so these two stay paired.
set(CANNON_INSTALL_BINDIR bin)
set(CANNON_INSTALL_RESOURCESDIR share/cannon-run/resources)

foreach(exe cannon cannon-sim)
  if(TARGET ${exe})
    install(TARGETS ${exe} RUNTIME DESTINATION ${CANNON_INSTALL_BINDIR})
  endif()
endforeach()
install(DIRECTORY ${CANNON_RESOURCES_DIR}/ DESTINATION ${CANNON_INSTALL_RESOURCESDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/cannon-run.desktop DESTINATION share/applications)
install(DIRECTORY ${CANNON_ICON_DIR}/ DESTINATION share/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/docs/cannon.6 ${CMAKE_SOURCE_DIR}/docs/cannon-sim.6 DESTINATION share/man/man6)

if(CANNON_TESTS)
  add_test(NAME InstallCheck.MovedInstallFindsItsResources
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DWORK_DIR=${CMAKE_BINARY_DIR}/install-check
                   -P ${CMAKE_SOURCE_DIR}/cmake/InstallCheck.cmake)
endif()
