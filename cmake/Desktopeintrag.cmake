# Runs while installing: writes the menu entry with the program's absolute path. Expects
# GLITZER_VORLAGE (the entry with @GLITZER_EXEC@ and @GLITZER_TRYEXEC@) and GLITZER_EINTRAG
# (its file name); CMAKE_INSTALL_PREFIX is the prefix given to cmake --install.
# A relative prefix means a folder below the current one, as for the other installed files.
get_filename_component(praefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(programm "${praefix}/bin/Glitzertupfjagen")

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

set(ziel "$ENV{DESTDIR}${praefix}/share/applications/${GLITZER_EINTRAG}")
message(STATUS "Installing: ${ziel}")
configure_file("${GLITZER_VORLAGE}" "${ziel}" @ONLY)
