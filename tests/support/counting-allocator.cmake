# counting_allocator: the counting global allocator (CountingAllocator.h), for the programs that
# hold frames to no allocation. Included by the tests and by the benchmarks, whichever comes first.
add_library(counting_allocator STATIC ${CMAKE_CURRENT_LIST_DIR}/CountingAllocator.cpp)
target_include_directories(counting_allocator PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(counting_allocator PRIVATE swarmline_warnings)
