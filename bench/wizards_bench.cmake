add_executable(wizards_bench "${CMAKE_CURRENT_LIST_DIR}/wizards_bench.cpp")
target_link_libraries(wizards_bench PRIVATE vm_wizards vm_benchmain benchmark::benchmark)
