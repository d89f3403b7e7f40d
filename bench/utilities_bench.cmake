add_executable(utilities_bench "${CMAKE_CURRENT_LIST_DIR}/utilities_bench.cpp")
target_link_libraries(utilities_bench PRIVATE vm_utilities vm_editor vm_benchmain benchmark::benchmark)
# The headless find-in-files driver that bench/find_in_files.sh times against grep.
add_executable(find_in_files_driver "${CMAKE_CURRENT_LIST_DIR}/find_in_files_driver.cpp")
target_link_libraries(find_in_files_driver PRIVATE vm_utilities)
add_executable(replace_in_files_driver "${CMAKE_CURRENT_LIST_DIR}/replace_in_files_driver.cpp")
target_link_libraries(replace_in_files_driver PRIVATE vm_utilities)
