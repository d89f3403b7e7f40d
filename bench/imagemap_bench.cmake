add_executable(imagemap_bench "${CMAKE_CURRENT_LIST_DIR}/imagemap_bench.cpp")
target_link_libraries(imagemap_bench PRIVATE vm_wizards vm_benchmain benchmark::benchmark)
