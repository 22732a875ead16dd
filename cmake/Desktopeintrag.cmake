# Runs while installing: writes the menu entry with the program's absolute path. Expects
# GLITZER_VORLAGE (the entry with @GLITZER_EXEC@ and @GLITZER_TRYEXEC@) and GLITZER_EINTRAG
# (its file name); CMAKE_INSTALL_PREFIX is the prefix given to cmake --install.
set(programm "${CMAKE_INSTALL_PREFIX}/bin/Glitzertupfjagen")
if(NOT IS_ABSOLUTE "${programm}")
    message(FATAL_ERROR "The install prefix must be an absolute path: ${CMAKE_INSTALL_PREFIX}")
endif()

# A desktop entry's string values escape a backslash as two.
string(REPLACE "\\" "\\\\" GLITZER_TRYEXEC "${programm}")

# Exec is a command line: a path with blanks or other special characters goes in double quotes,
# where " ` $ and \ take a backslash; then the string escaping above applies once more.
set(GLITZER_EXEC "${programm}")
if(GLITZER_EXEC MATCHES "[^-A-Za-z0-9_./+,:@=]")
    string(REPLACE "\\" "\\\\" GLITZER_EXEC "${GLITZER_EXEC}")
    string(REPLACE "\"" "\\\"" GLITZER_EXEC "${GLITZER_EXEC}")
    string(REPLACE "`" "\\`" GLITZER_EXEC "${GLITZER_EXEC}")
    string(REPLACE "$" "\\$" GLITZER_EXEC "${GLITZER_EXEC}")
    string(REPLACE "\\" "\\\\" GLITZER_EXEC "\"${GLITZER_EXEC}\"")
endif()

set(ziel "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/${GLITZER_EINTRAG}")
message(STATUS "Installing: ${ziel}")
configure_file("${GLITZER_VORLAGE}" "${ziel}" @ONLY)
