add_executable(editor_bench "${CMAKE_CURRENT_LIST_DIR}/editor_bench.cpp")
target_link_libraries(editor_bench PRIVATE vm_editorsettings vm_editor benchmark::benchmark)
# The driver bench/screenreader_edits.sh times on a real display, with and without a client.
add_executable(screenreader_edits_driver "${CMAKE_CURRENT_LIST_DIR}/screenreader_edits_driver.cpp")
target_link_libraries(screenreader_edits_driver PRIVATE vm_editor Qt6::Test)
