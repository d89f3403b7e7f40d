# Another program that holds the clipboard, for bench/largest_page.sh.
add_executable(clipboard_owner "${CMAKE_CURRENT_LIST_DIR}/clipboard_owner.cpp")
target_link_libraries(clipboard_owner PRIVATE Qt6::Widgets)
