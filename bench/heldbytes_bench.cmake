# With the program's own operator new (large blocks in huge pages); main() limits the arenas as
# the program's does. The figures are then those of the program.
add_executable(heldbytes_bench "${CMAKE_CURRENT_LIST_DIR}/heldbytes_bench.cpp" "${PROJECT_SOURCE_DIR}/src/app/largeblocks.cpp")
target_link_libraries(heldbytes_bench PRIVATE vm_platform benchmark::benchmark)
