# Read by cpack (CPACK_PROJECT_CONFIG_FILE). dpkg-shlibdeps finds the libraries the binary links;
# Qt loads more only at run time: the X platform, the GIF and JPEG readers, the CUPS printer
# support (where the binary links Qt's printing), and the German texts of Qt's own dialogs. Sound
# needs no plugin: Qt's sound effects (and libpulse) talk to the sound server from the linked
# library itself. Their packages are looked up by file, so that a Debian release
# that moves a plugin to another package still gets the right one, and named once: those that
# dpkg-shlibdeps lists anyway are left out.
# Read outside any project: the policies of the CMake version the project asks for.
cmake_policy(VERSION 3.25)
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

execute_process(COMMAND objdump -p "${CPACK_GLITZER_PROGRAMM}" OUTPUT_VARIABLE kopf
                RESULT_VARIABLE ergebnis)
if(NOT ergebnis EQUAL 0)
    message(FATAL_ERROR "objdump cannot read ${CPACK_GLITZER_PROGRAMM}")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" gelinkt "${kopf}")
list(TRANSFORM gelinkt REPLACE "NEEDED +" "")

# The package that holds a file: "paket:arch: /pfad" from dpkg-query.
function(paket_der_datei muster ergebnisvariable)
    execute_process(COMMAND dpkg-query -S "${muster}" OUTPUT_VARIABLE zeilen
                    RESULT_VARIABLE ergebnis ERROR_QUIET)
    if(NOT ergebnis EQUAL 0)
        message(FATAL_ERROR "No installed package holds ${muster}: the package would start "
                            "without it. Install it (scripts/setup.sh) and build again.")
    endif()
    string(REGEX MATCH "^[^:,]+" paket "${zeilen}")
    set(${ergebnisvariable} "${paket}" PARENT_SCOPE)
endfunction()

set(schon_da "")
foreach(bibliothek ${gelinkt})
    paket_der_datei("*/${bibliothek}" paket)
    list(APPEND schon_da "${paket}")
endforeach()

set(plugins "${CPACK_GLITZER_QT_PLUGINS}")
set(dateien "${plugins}/platforms/libqxcb.so" "${plugins}/imageformats/libqgif.so"
            "${plugins}/imageformats/libqjpeg.so"
            "${CPACK_GLITZER_QT_UEBERSETZUNGEN}/qtbase_de.qm")
if("libQt6PrintSupport.so.6" IN_LIST gelinkt)
    list(APPEND dateien "${plugins}/printsupport/libcupsprintersupport.so")
endif()

# Arial and Courier New are drawn with the metric-compatible Liberation fonts.
set(abhaengig fonts-liberation2)
foreach(datei ${dateien})
    paket_der_datei("${datei}" paket)
    if(NOT paket IN_LIST schon_da AND NOT paket IN_LIST abhaengig)
        list(APPEND abhaengig "${paket}")
    endif()
endforeach()
list(JOIN abhaengig ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
message(STATUS "Dependencies besides the linked libraries: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
