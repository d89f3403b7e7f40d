add_executable(completion_bench "${CMAKE_CURRENT_LIST_DIR}/completion_bench.cpp")
target_link_libraries(completion_bench PRIVATE vm_completion vm_syntax vm_benchmain benchmark::benchmark)
target_compile_definitions(completion_bench PRIVATE VM_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
