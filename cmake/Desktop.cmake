# The program on a desktop: its version, its icons, its installation
# (`make install`) and its Debian package (`make package`).
#
# The installed program finds its data in ../share/presidium beside the folder
# of its executable, so the layout below is fixed: PREFIX/bin and PREFIX/share.
set(PRESIDIUM_APP_ID "com.halvane.presidium")
set(PRESIDIUM_RELEASE_DATE "2027-01-02")
set(PRESIDIUM_ICON_SIZES 48 64 128 256 512)

# --version
set(PRESIDIUM_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(PRESIDIUM_VERSION_HEADER ${PRESIDIUM_GENERATED_DIR}/presidium/Version.h)
add_custom_target(presidium_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
          -DOUTPUT=${PRESIDIUM_VERSION_HEADER} -P ${CMAKE_SOURCE_DIR}/cmake/WriteVersion.cmake
  BYPRODUCTS ${PRESIDIUM_VERSION_HEADER}
  VERBATIM)
file(MAKE_DIRECTORY ${PRESIDIUM_GENERATED_DIR}/presidium)
add_dependencies(presidium presidium_version)
target_include_directories(presidium PRIVATE ${PRESIDIUM_GENERATED_DIR})

# The icons, drawn by the game's art code.
add_executable(presidium_icons app/icons.cpp)
target_link_libraries(presidium_icons PRIVATE content)
set(PRESIDIUM_ICON_FILES "")
foreach(size ${PRESIDIUM_ICON_SIZES})
  list(APPEND PRESIDIUM_ICON_FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/${PRESIDIUM_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${PRESIDIUM_ICON_FILES}
  # A sanitized build's drawing libraries keep allocations to the end: no leak report.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:presidium_icons> ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/icons
          ${PRESIDIUM_APP_ID} ${PRESIDIUM_ICON_SIZES}
  DEPENDS presidium_icons ${CMAKE_SOURCE_DIR}/assets/themes.json
  COMMENT "Drawing the program's icons"
  VERBATIM)
add_custom_target(presidium_icon_files ALL DEPENDS ${PRESIDIUM_ICON_FILES})

# The desktop entry and the software centre's description.
configure_file(app/desktop/presidium.desktop.in ${CMAKE_BINARY_DIR}/desktop/${PRESIDIUM_APP_ID}.desktop @ONLY)
configure_file(app/desktop/presidium.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/desktop/${PRESIDIUM_APP_ID}.metainfo.xml @ONLY)

install(TARGETS presidium RUNTIME DESTINATION bin)
install(DIRECTORY assets/ DESTINATION share/presidium FILES_MATCHING PATTERN "*.json")
install(FILES ${CMAKE_BINARY_DIR}/desktop/${PRESIDIUM_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${PRESIDIUM_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size ${PRESIDIUM_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/${PRESIDIUM_APP_ID}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# The Debian package: what it needs is worked out from the shared libraries
# the program links (dpkg-shlibdeps), plus the fonts it draws its text with and
# the libraries it opens itself.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME presidium)
set(CPACK_PACKAGE_VENDOR "Halvane")
set(CPACK_PACKAGE_CONTACT "Halvane <presidium@halvane.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle merge game of presidents")
set(CPACK_PACKAGE_DESCRIPTION
    "Presidents appear on a board of sixteen cells; drag one onto an equal one to merge them into a greater one. Every president earns coins; coins buy upgrades; each nation is an area of the world map.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The two libraries the program opens when first needed, which the scan cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0 (>= 2.6), libsdl2-image-2.0-0 (>= 2.6), fonts-quicksand | fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.halvane.com/presidium")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
