add_executable(dialogs_bench "${CMAKE_CURRENT_LIST_DIR}/dialogs_bench.cpp")
target_link_libraries(dialogs_bench PRIVATE vm_dialogs vm_benchmain benchmark::benchmark)
add_dependencies(dialogs_bench corvalin)
