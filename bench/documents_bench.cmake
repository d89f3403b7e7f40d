add_executable(documents_bench "${CMAKE_CURRENT_LIST_DIR}/documents_bench.cpp")
target_link_libraries(documents_bench PRIVATE vm_app vm_document benchmark::benchmark)
# The driver bench/rewrite_peaks.sh runs once a command.
add_executable(rewrite_peaks_driver "${CMAKE_CURRENT_LIST_DIR}/rewrite_peaks_driver.cpp")
target_link_libraries(rewrite_peaks_driver PRIVATE vm_document vm_proofing vm_dialogs vm_utilities)
