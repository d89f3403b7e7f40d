add_executable(menuwizard_bench "${CMAKE_CURRENT_LIST_DIR}/menuwizard_bench.cpp")
target_link_libraries(menuwizard_bench PRIVATE vm_wizards vm_benchmain benchmark::benchmark)
target_compile_definitions(menuwizard_bench PRIVATE VM_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
