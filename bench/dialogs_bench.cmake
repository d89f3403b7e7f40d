add_executable(dialogs_bench "${CMAKE_CURRENT_LIST_DIR}/dialogs_bench.cpp")
target_link_libraries(dialogs_bench PRIVATE vm_dialogs vm_benchmain benchmark::benchmark)
# The colour dialog loads the picker library from beside the program, as the editor does.
add_dependencies(dialogs_bench corvalin)
add_custom_command(TARGET dialogs_bench POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_SONAME_FILE:corvalin> $<TARGET_FILE_DIR:dialogs_bench>/)
