# Installs the program folder, the desktop integration files and builds the Debian package.
#
# The programs look for their side files beside themselves, so the whole program folder goes
# to <prefix>/lib/lookwellpro and <prefix>/bin only gets a relative launcher link to it.

set(LOOKWELL_PROGRAM_DIR lib/lookwellpro)

# The release date of the metainfo; SOURCE_DATE_EPOCH makes the default reproducible.
string(TIMESTAMP lookwell_today "%Y-%m-%d" UTC)
set(LOOKWELL_RELEASE_DATE ${lookwell_today} CACHE STRING "Release date (YYYY-MM-DD) shown in the AppStream metainfo")

# The program folder: the two programs and the files they open from it.
install(TARGETS LookwellPro Renewel RUNTIME DESTINATION ${LOOKWELL_PROGRAM_DIR})
set(lookwell_side_files
    OpeningScreen.htm
    Graphic1.gif Graphic2.gif Graphic3.gif Graphic4.gif Graphic5.gif Graphic6.gif
    DOWNLD2.AVI)
list(TRANSFORM lookwell_side_files PREPEND ${LOOKWELL_BIN_DIR}/)
install(FILES ${lookwell_side_files} DESTINATION ${LOOKWELL_PROGRAM_DIR})
install(FILES ${LOOKWELL_BIN_DIR}/Help/LookwellPro_help.htm DESTINATION ${LOOKWELL_PROGRAM_DIR}/Help)

# A relative link keeps working under any prefix and inside the package.
set(lookwell_launcher ${CMAKE_CURRENT_BINARY_DIR}/packaging/lookwellpro)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/packaging)
file(CREATE_LINK ../${LOOKWELL_PROGRAM_DIR}/LookwellPro ${lookwell_launcher} SYMBOLIC)
install(FILES ${lookwell_launcher} DESTINATION bin)

# Desktop entry, icons and AppStream metainfo.
set(lookwell_packaging_dir ${CMAKE_CURRENT_LIST_DIR})
install(FILES ${lookwell_packaging_dir}/${LOOKWELL_APP_ID}.desktop DESTINATION share/applications)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${lookwell_packaging_dir}/icons/${size}x${size}/${LOOKWELL_APP_ID}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
configure_file(${lookwell_packaging_dir}/${LOOKWELL_APP_ID}.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/packaging/${LOOKWELL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/${LOOKWELL_APP_ID}.metainfo.xml
        DESTINATION share/metainfo)

# Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lookwellpro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tessaly")
set(CPACK_PACKAGE_CONTACT "Lookwell Developer <dev@lookwell.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Look up a marketplace member's pages at one glance")
set(CPACK_PACKAGE_DESCRIPTION
    "Lookwell Pro shows a marketplace member's seller history, bidder history and feedback\n\
pages side by side in embedded browser tabs, with favorites, mail to a member, a compact\n\
always-on-top toolbar, auto-refresh and printing.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lookwell Developer <dev@lookwell.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.tessaly.example")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The keychain library opens libsecret at run time, so the scan above cannot see it; the saved
# mail password needs a Secret Service (or KWallet) running in the session. Qt loads its SQLite
# driver, which keeps the members' history, as a plug-in: the scan cannot see that either.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsecret-1-0, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager, fonts-dejavu-core")
include(CPack)
