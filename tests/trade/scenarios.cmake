# gui.order_entry and gui.bank_transfer: the program (mainwindow_app) beside
# the stand-in exchange, driven through the trade window's tree: buying and
# selling from the order panels; a history query, a deposit and a withdrawal.
if(NOT OSTRANE_WINDOWS OR NOT EXISTS ${PROJECT_SOURCE_DIR}/tests/gui/CMakeLists.txt)
    return()
endif()
find_program(OSTRANE_PYTHON3 python3)
if(NOT OSTRANE_PYTHON3)
    return()
endif()
foreach(scenario order_entry:OrderEntryGui bank_transfer:BankTransferGui)
    string(REPLACE ":" ";" parts ${scenario})
    list(GET parts 0 name)
    list(GET parts 1 script)
    add_test(NAME gui.${name}
        COMMAND ${OSTRANE_PYTHON3} -B ${CMAKE_CURRENT_LIST_DIR}/${script}.py
            --probe $<TARGET_FILE:gui_probe> --app $<TARGET_FILE:mainwindow_app>
            --artifacts ${CMAKE_BINARY_DIR}/artifacts/gui)
    set_tests_properties(gui.${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL TRUE)
endforeach()
