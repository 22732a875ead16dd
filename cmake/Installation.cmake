# cmake --install <build> --prefix <P>: the program in P/bin, its pictures and sounds read-only in
# P/share/glitzertupfjagen, the menu entry and the heart as icon. No Daten/ is installed: an
# installed program keeps the data in the user's data folder, so installing again never touches
# them.
set(GLITZER_ID de.torvink.Glitzertupfjagen)

install(TARGETS Glitzertupfjagen RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/Bilder ${PROJECT_SOURCE_DIR}/assets/Audio
        DESTINATION share/glitzertupfjagen
        FILE_PERMISSIONS OWNER_READ GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/icons/hicolor DESTINATION share/icons)

# Exec names the installed program by its absolute path. The prefix is known only when installing
# (cmake --install --prefix), so the entry is written then.
install(CODE "
    set(GLITZER_VORLAGE \"${PROJECT_SOURCE_DIR}/assets/${GLITZER_ID}.desktop.in\")
    set(GLITZER_EINTRAG \"${GLITZER_ID}.desktop\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/Desktopeintrag.cmake\")
")
