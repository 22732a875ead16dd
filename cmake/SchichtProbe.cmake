# Run by CTest (cmake -P): compiles a file of one line, `#include "KOPF"`, with the include roots
# of a library, as a file of that library would be compiled. ERWARTET=unsichtbar passes only when
# the compiler does not find that header (a layer above or beside the library's), ERWARTET=sichtbar
# only when it compiles (a layer below: the probe itself works). Arguments: COMPILER, INCLUDES (a
# list joined by |), KOPF, ERWARTET, ORDNER (a scratch folder of this probe).
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${ORDNER})
file(MAKE_DIRECTORY ${ORDNER})
file(WRITE ${ORDNER}/probe.cpp "#include \"${KOPF}\"\n")
string(REPLACE "|" ";" INCLUDES "${INCLUDES}")
set(schalter "")
foreach(ordner ${INCLUDES})
    list(APPEND schalter -I${ordner})
endforeach()
execute_process(
    COMMAND ${COMPILER} -std=c++20 -fPIC -fsyntax-only ${schalter} ${ORDNER}/probe.cpp
    RESULT_VARIABLE ergebnis
    OUTPUT_VARIABLE ausgabe
    ERROR_VARIABLE ausgabe)
file(REMOVE_RECURSE ${ORDNER})
if(ERWARTET STREQUAL "unsichtbar")
    string(FIND "${ausgabe}" "${KOPF}: No such file or directory" stelle)
    if(ergebnis EQUAL 0 OR stelle EQUAL -1)
        message(FATAL_ERROR "\"${KOPF}\" should not be visible here, but:\n${ausgabe}")
    endif()
elseif(ERWARTET STREQUAL "sichtbar")
    if(NOT ergebnis EQUAL 0)
        message(FATAL_ERROR "\"${KOPF}\" should compile here, but:\n${ausgabe}")
    endif()
else()
    message(FATAL_ERROR "ERWARTET is unsichtbar or sichtbar, not '${ERWARTET}'")
endif()
