add_executable(ftp_bench "${CMAKE_CURRENT_LIST_DIR}/ftp_bench.cpp")
target_link_libraries(ftp_bench PRIVATE vm_ftp benchmark::benchmark)
add_executable(ftp_transfer "${CMAKE_CURRENT_LIST_DIR}/ftp_transfer.cpp")
target_link_libraries(ftp_transfer PRIVATE vm_ftp)
