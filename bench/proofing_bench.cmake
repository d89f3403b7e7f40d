add_executable(proofing_bench "${CMAKE_CURRENT_LIST_DIR}/proofing_bench.cpp")
target_link_libraries(proofing_bench PRIVATE vm_proofing vm_document vm_editor vm_benchmain benchmark::benchmark)
add_executable(xml_validation_driver "${CMAKE_CURRENT_LIST_DIR}/xml_validation_driver.cpp")
target_link_libraries(xml_validation_driver PRIVATE vm_proofing vm_document vm_editor)
