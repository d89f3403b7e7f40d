add_executable(heldbytes_bench "${CMAKE_CURRENT_LIST_DIR}/heldbytes_bench.cpp")
target_link_libraries(heldbytes_bench PRIVATE vm_platform benchmark::benchmark)
