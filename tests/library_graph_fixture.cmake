# A made-up link graph with one cycle (lib_a -> lib_b -> lib_a), a known edge that breaks another
# (lib_c -> lib_d -> lib_c, lib_d>lib_c known) and an engine library that reaches the game through
# another library; library_graph.cmake must name the first and the third and pass over the second.
set(GRAPH_LIBRARIES lib_a lib_b lib_c lib_d engine_low engine_high game_top)
set(GRAPH_LINKS_lib_a lib_b)
set(GRAPH_LINKS_lib_b lib_a)
set(GRAPH_LINKS_lib_c lib_d)
set(GRAPH_LINKS_lib_d lib_c)
set(GRAPH_LINKS_engine_low "")
set(GRAPH_LINKS_engine_high engine_low lib_c)
set(GRAPH_LINKS_lib_c lib_d game_top)
set(GRAPH_LINKS_game_top engine_low)
