add_executable(printing_bench "${CMAKE_CURRENT_LIST_DIR}/printing_bench.cpp")
target_link_libraries(printing_bench PRIVATE vm_utilities vm_editor vm_benchmain benchmark::benchmark)
