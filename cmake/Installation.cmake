# cmake --install <build> --prefix <P>: the program and the database admin tool in P/bin, its
# pictures and sounds read-only in P/share/de.torvink.Glitzertupfjagen (the pictures as
# Standardbilder), the menu entry and the heart as icon. No Daten/ is installed: an installed
# program keeps the data in the user's data folder (~/.local/share/Glitzertupfjagen), so
# installing again never touches them. The share folder carries the menu entry's id, not the
# program's name in other case: with P = ~/.local both lie in ~/.local/share.
set(GLITZER_ID de.torvink.Glitzertupfjagen)

# Beside it the administrator's tool for the database that several training computers share.
install(TARGETS Glitzertupfjagen Glitzertupfjagen-Datenbank RUNTIME DESTINATION bin)
# Installed by a user into ~/.local, the files are theirs: read-only keeps the stock pictures and
# sounds from being overwritten by mistake. In the package root owns them, with Debian's modes.
if(GLITZER_PAKET)
    set(dateirechte OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
else()
    set(dateirechte OWNER_READ GROUP_READ WORLD_READ)
endif()
set(ordnerrechte OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                 WORLD_EXECUTE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/Bilder/
        DESTINATION share/${GLITZER_ID}/Standardbilder
        FILE_PERMISSIONS ${dateirechte} DIRECTORY_PERMISSIONS ${ordnerrechte})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/Audio
        DESTINATION share/${GLITZER_ID}
        FILE_PERMISSIONS ${dateirechte} DIRECTORY_PERMISSIONS ${ordnerrechte})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/icons/hicolor DESTINATION share/icons)

# Exec names the installed program by its absolute path. The prefix is known only when installing
# (cmake --install --prefix), so the entry is written then.
install(CODE "
    set(GLITZER_VORLAGE \"${PROJECT_SOURCE_DIR}/assets/${GLITZER_ID}.desktop.in\")
    set(GLITZER_EINTRAG \"${GLITZER_ID}.desktop\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/Desktopeintrag.cmake\")
")
