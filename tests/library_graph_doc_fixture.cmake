# The graph library_graph_doc_fixture.md is read against (see there).
set(GRAPH_LIBRARIES engine_low game_low game_top game_side)
set(GRAPH_LINKS_engine_low "")
set(GRAPH_LINKS_game_low "")
set(GRAPH_LINKS_game_top engine_low game_low)
set(GRAPH_LINKS_game_side game_low)
