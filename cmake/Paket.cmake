# The Debian package: `cpack -G DEB` in a build configured with -DBUILD_TESTING=OFF and
# -DGLITZER_PAKET=ON (scripts/paket.sh does both). It holds what cmake --install installs, below
# /usr, plus the copyright file, the changelog and the manual pages. Its dependencies are what dpkg-shlibdeps finds
# in the binary and the packages of what Qt only loads at run time (cmake/PaketAbhaengigkeiten.cmake).
set(GLITZER_PAKETVERSION "" CACHE STRING "Version of the Debian package (empty: the program's)")
if(GLITZER_PAKETVERSION STREQUAL "")
    set(paketversion "${PROJECT_VERSION}")
else()
    set(paketversion "${GLITZER_PAKETVERSION}")
endif()

# The changelog and the manual pages go in compressed, without a time stamp in the gzip header, as
# Debian wants them. The admin tool's page is there in German too.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/de)
foreach(datei changelog Glitzertupfjagen.1 Glitzertupfjagen-Datenbank.1 de/Glitzertupfjagen-Datenbank.1)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/paket/${datei})
    execute_process(COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/paket/${datei}
                    OUTPUT_FILE ${CMAKE_BINARY_DIR}/${datei}.gz RESULT_VARIABLE gzip_ergebnis)
    if(NOT gzip_ergebnis EQUAL 0)
        message(FATAL_ERROR "gzip could not compress paket/${datei}")
    endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/paket/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION share/doc/glitzertupfjagen)
install(FILES ${CMAKE_BINARY_DIR}/Glitzertupfjagen.1.gz ${CMAKE_BINARY_DIR}/Glitzertupfjagen-Datenbank.1.gz
        DESTINATION share/man/man1)
install(FILES ${CMAKE_BINARY_DIR}/de/Glitzertupfjagen-Datenbank.1.gz DESTINATION share/man/de/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glitzertupfjagen)
set(CPACK_PACKAGE_VERSION "${paketversion}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The menu entry names the program by the path it has once installed: DESTDIR for the staging.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "Glitzertupfjagen maintainers <maintainers@users.noreply.c-seed-25a12bbe.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "adaptive alertness training for neuropsychological therapy")
set(CPACK_PACKAGE_DESCRIPTION
    "A patient presses a key or mouse button as fast as possible whenever a picture
appears in the next cell of a grid. Every press is timed to the millisecond and
classified, the presentation time adapts to the patient, and therapists keep
each person's runs with statistics, a Mann-Whitney U test and a progress chart.
The user interface is German.
.
The persons' data live in each user's ~/.local/share/Glitzertupfjagen/Daten;
installing, updating and removing the package never touch them.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Sounds need a sound server; without one the program runs silent.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pipewire-pulse | pulseaudio")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# For the run-time dependencies, worked out when cpack runs.
set(CPACK_GLITZER_PROGRAMM "${CMAKE_BINARY_DIR}/Programm/Glitzertupfjagen")
set(CPACK_GLITZER_QT_PLUGINS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
set(CPACK_GLITZER_QT_UEBERSETZUNGEN "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/PaketAbhaengigkeiten.cmake")
include(CPack)
