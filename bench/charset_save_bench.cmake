add_executable(charset_save_bench "${CMAKE_CURRENT_LIST_DIR}/charset_save_bench.cpp")
target_link_libraries(charset_save_bench PRIVATE vm_platform benchmark::benchmark)
