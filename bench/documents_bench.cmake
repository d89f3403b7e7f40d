add_executable(documents_bench "${CMAKE_CURRENT_LIST_DIR}/documents_bench.cpp")
target_link_libraries(documents_bench PRIVATE vm_app vm_document benchmark::benchmark)
