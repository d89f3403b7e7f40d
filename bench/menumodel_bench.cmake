add_executable(menumodel_bench "${CMAKE_CURRENT_LIST_DIR}/menumodel_bench.cpp")
target_link_libraries(menumodel_bench PRIVATE vm_wizards benchmark::benchmark benchmark::benchmark_main)
