# Libraries by layer, and the checks that keep the layers apart. Each library has a folder of its
# own, src/<layer>/ or src/<layer>/<feature>/, and the layer is the first part of that path:
#
#   core                        data, files, rules of the program       Qt Core, Qt Gui
#   dienste                     the services' interfaces                core
#   logik/<x>                   a feature's rules, without widgets      core, dienste, other logic
#   werkzeug                    widget helpers every screen uses        Widgets; Svg, libwmf private
#   adapter                     Qt implementations of the services      Widgets; libpulse private
#   bildschirme/<x>             a feature's windows                     its logic, werkzeug
#   app                         wiring of screens and services          everything
#
# A library links only libraries of the layers below its own as listed in GLITZER_UNTER_<layer>
# (logic also other logic; screens never the adapters).
# It sees only the headers of what it links: each library's include root holds nothing but its
# own files (links in the build folder, schichten/<library>/<path below src>/<file>), so an upward
# or sideways include ("logik/training/Lauf.h" in core) does not compile, nor one into a library
# in a sub-folder ("adapter/datenbank/..." in adapter). Headers are included by
# their path below src/, which names their layer.
#
# A library of the layers core, dienste and logik ("widgetfrei") may not link Qt Widgets,
# Multimedia, Svg or PrintSupport, nor any library that does, and none of its files may include
# a header of those modules in any spelling (<QWidget>, <QtWidgets/QWidget>, <qwidget.h>). The
# link rules are checked when CMake configures; the include rule on every build.

set(GLITZER_SCHICHTEN core dienste logik werkzeug adapter bildschirme app)
# The layers each layer may use.
set(GLITZER_UNTER_core "")
set(GLITZER_UNTER_dienste core)
set(GLITZER_UNTER_logik core dienste logik)
set(GLITZER_UNTER_werkzeug core dienste logik)
set(GLITZER_UNTER_adapter core dienste logik werkzeug)
set(GLITZER_UNTER_bildschirme core dienste logik werkzeug)
set(GLITZER_UNTER_app core dienste logik werkzeug adapter bildschirme)

set(GLITZER_VERBOTENE_MODULE QtWidgets QtMultimedia QtSvg QtSvgWidgets QtPrintSupport)
set(GLITZER_VERBOTENE_ZIELE Qt6::Widgets Qt6::Multimedia Qt6::Svg Qt6::SvgWidgets
    Qt6::PrintSupport)

# The headers of the forbidden modules, one name a line, for the include check.
set(GLITZER_VERBOTENE_KOEPFE ${CMAKE_BINARY_DIR}/verbotene_koepfe.txt)
set(_koepfe "")
foreach(modul ${GLITZER_VERBOTENE_MODULE})
    foreach(ordner ${Qt6Core_INCLUDE_DIRS})
        if(EXISTS ${ordner}/${modul})
            file(GLOB namen RELATIVE ${ordner}/${modul} ${ordner}/${modul}/*)
            list(APPEND _koepfe ${namen} ${modul})
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES _koepfe)
list(JOIN _koepfe "\n" _koepfe)
file(WRITE ${GLITZER_VERBOTENE_KOEPFE} "${_koepfe}\n")

# glitzer_bibliothek(<name> DATEIEN <files of this folder> [LINKS <public>] [PRIVAT <private>])
# The layer is the first part of the folder's path below src/.
function(glitzer_bibliothek name)
    cmake_parse_arguments(ARG "" "" "DATEIEN;LINKS;PRIVAT" ${ARGN})
    file(RELATIVE_PATH ort ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX MATCH "^[^/]+" schicht "${ort}")
    if(NOT schicht IN_LIST GLITZER_SCHICHTEN)
        message(FATAL_ERROR "src/${ort} lies in no layer: libraries live in src/<layer>/, "
                            "one of ${GLITZER_SCHICHTEN}.")
    endif()
    set(quellen "")
    set(pfade "")
    foreach(datei ${ARG_DATEIEN})
        list(APPEND pfade ${CMAKE_CURRENT_SOURCE_DIR}/${datei})
        if(datei MATCHES "\\.cpp$")
            list(APPEND quellen ${CMAKE_CURRENT_SOURCE_DIR}/${datei})
        endif()
    endforeach()

    # The include root that shows this library's own files alone, under their path below src/:
    # a link per file, not one to the folder, so that a library in a sub-folder
    # (adapter/datenbank) stays out of sight of the one above it. Made anew at every configure,
    # so that a file taken out of the list disappears from the view too (removing the view
    # removes the links, never what they point to).
    set(wurzel ${CMAKE_BINARY_DIR}/schichten/${name})
    file(REMOVE_RECURSE ${wurzel})
    foreach(datei ${ARG_DATEIEN})
        get_filename_component(eltern ${wurzel}/${ort}/${datei} DIRECTORY)
        file(MAKE_DIRECTORY ${eltern})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${datei} ${wurzel}/${ort}/${datei} SYMBOLIC)
    endforeach()

    if(quellen)
        add_library(${name} STATIC ${pfade})
        target_include_directories(${name} PUBLIC ${wurzel})
        target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVAT} glitzer_einstellungen)
    else()
        add_library(${name} INTERFACE ${pfade})
        target_include_directories(${name} INTERFACE ${wurzel})
        target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    endif()
    set_property(TARGET ${name} PROPERTY GLITZER_SCHICHT ${schicht})
    set_property(DIRECTORY APPEND PROPERTY GLITZER_ZUGEORDNET ${ARG_DATEIEN})
    glitzer_richtung_pruefen(${name} ${schicht} "${ARG_LINKS};${ARG_PRIVAT}")

    if(schicht MATCHES "^(core|dienste|logik)$")
        glitzer_links_pruefen(${name} ${name})
        glitzer_includes_pruefen(${name} "${pfade}")
    endif()
endfunction()

# A library links only libraries of the layers its own may use (GLITZER_UNTER_<layer>).
function(glitzer_richtung_pruefen name schicht links)
    foreach(link ${links})
        if(NOT TARGET ${link} OR NOT link MATCHES "^glitzer_")
            continue()
        endif()
        get_target_property(andere_schicht ${link} GLITZER_SCHICHT)
        if(NOT andere_schicht IN_LIST GLITZER_UNTER_${schicht})
            message(FATAL_ERROR "${name} (layer ${schicht}) may not link ${link} (layer "
                                "${andere_schicht}): ${schicht} uses only ${GLITZER_UNTER_${schicht}}.")
        endif()
    endforeach()
endfunction()

# Every source file of the current folder belongs to exactly one library, so that no new file
# slips past the layer checks.
function(glitzer_alle_dateien_zugeordnet)
    file(GLOB vorhanden RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    get_property(zugeordnet DIRECTORY PROPERTY GLITZER_ZUGEORDNET)
    foreach(datei ${vorhanden})
        list(FIND zugeordnet ${datei} stelle)
        if(stelle EQUAL -1)
            message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${datei} belongs to no library: add "
                                "it to the logic or the screens library in CMakeLists.txt there.")
        endif()
    endforeach()
    set(gesehen "")
    foreach(datei ${zugeordnet})
        if(datei IN_LIST gesehen)
            message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${datei} is in two libraries.")
        endif()
        list(APPEND gesehen ${datei})
    endforeach()
endfunction()

# Walks everything `ziel` links, directly or through other libraries.
function(glitzer_links_pruefen wurzel ziel)
    get_target_property(art ${ziel} TYPE)
    set(links "")
    if(NOT art STREQUAL "INTERFACE_LIBRARY")
        get_target_property(eigene ${ziel} LINK_LIBRARIES)
        if(eigene)
            list(APPEND links ${eigene})
        endif()
    endif()
    get_target_property(weitergegeben ${ziel} INTERFACE_LINK_LIBRARIES)
    if(weitergegeben)
        list(APPEND links ${weitergegeben})
    endif()
    foreach(link ${links})
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        if(link IN_LIST GLITZER_VERBOTENE_ZIELE)
            message(FATAL_ERROR "${wurzel} must stay free of widgets but links ${link} "
                                "(through ${ziel}).")
        endif()
        if(TARGET ${link} AND link MATCHES "^glitzer_")
            glitzer_links_pruefen(${wurzel} ${link})
        endif()
    endforeach()
endfunction()

# A build step before the library: fails when one of its files includes a forbidden header.
function(glitzer_includes_pruefen name pfade)
    set(marke ${CMAKE_CURRENT_BINARY_DIR}/${name}_includes_geprueft)
    add_custom_command(
        OUTPUT ${marke}
        COMMAND ${CMAKE_COMMAND} -DBIBLIOTHEK=${name} "-DDATEIEN=${pfade}"
                -DKOEPFE=${GLITZER_VERBOTENE_KOEPFE} -DMARKE=${marke}
                -P ${PROJECT_SOURCE_DIR}/cmake/IncludesPruefen.cmake
        DEPENDS ${pfade} ${GLITZER_VERBOTENE_KOEPFE} ${PROJECT_SOURCE_DIR}/cmake/IncludesPruefen.cmake
        COMMENT "Checking that ${name} includes no widget headers"
        VERBATIM)
    add_custom_target(${name}_schicht DEPENDS ${marke})
    add_dependencies(${name} ${name}_schicht)
endfunction()
