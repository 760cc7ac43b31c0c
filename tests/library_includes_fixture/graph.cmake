# A made-up graph over the files beside it (ROOT is this folder): game_high links game_low. The
# lower library includes upwards twice, once through header-only headers; the known crossing
# game_high>game_low does not occur. library_includes.cmake must name all three.
set(GRAPH_LIBRARIES game_low game_high)
set(GRAPH_LINKS_game_low "")
set(GRAPH_LINKS_game_high game_low)
set(GRAPH_SOURCES_game_low ${ROOT}/game/low/Low.cpp)
set(GRAPH_SOURCES_game_high ${ROOT}/game/high/High.cpp)
