add_executable(editor_bench "${CMAKE_CURRENT_LIST_DIR}/editor_bench.cpp")
target_link_libraries(editor_bench PRIVATE vm_editorsettings vm_editor benchmark::benchmark)
