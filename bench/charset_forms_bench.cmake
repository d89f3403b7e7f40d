add_executable(charset_forms_bench "${CMAKE_CURRENT_LIST_DIR}/charset_forms_bench.cpp")
target_link_libraries(charset_forms_bench PRIVATE vm_platform benchmark::benchmark)
# The pages bench/twin_codes.sh opens and saves in the program.
add_executable(shift_jis_pages "${CMAKE_CURRENT_LIST_DIR}/shift_jis_pages.cpp")
target_link_libraries(shift_jis_pages PRIVATE vm_platform)
