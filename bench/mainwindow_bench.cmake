add_executable(mainwindow_bench "${CMAKE_CURRENT_LIST_DIR}/mainwindow_bench.cpp")
target_link_libraries(mainwindow_bench PRIVATE vm_app benchmark::benchmark)
