# `cmake --install BUILD [--prefix PREFIX]`: the game and the players' tools in PREFIX/bin, the
# assets in PREFIX/share/swarmline (where the game looks first, relative to its own program), and
# a desktop entry with its icon.
install(TARGETS swarmline swarmline-save swarmline-xml RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/swarmline PATTERN README.md EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/swarmline.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/swarmline.svg DESTINATION share/icons/hicolor/scalable/apps)
