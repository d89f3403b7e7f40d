add_executable(syntax_bench "${CMAKE_CURRENT_LIST_DIR}/syntax_bench.cpp")
target_link_libraries(syntax_bench PRIVATE vm_syntax vm_benchmain benchmark::benchmark)
