add_executable(tagpanel_bench "${CMAKE_CURRENT_LIST_DIR}/tagpanel_bench.cpp")
target_link_libraries(tagpanel_bench PRIVATE vm_app vm_tagpanel vm_xmlref vm_benchmain benchmark::benchmark)
