# listing_harness: the listing panels, the take-order list and the delivery
# reminder as a program of their own beside both stand-ins; gui.listing
# drives it from outside (tests/gui's bench; gui_probe comes from tests/gui,
# added after this folder). Windows only.
find_program(OSTRANE_PYTHON3 python3)
if(OSTRANE_WINDOWS AND OSTRANE_PYTHON3)
    add_executable(listing_harness WIN32
        ${CMAKE_CURRENT_LIST_DIR}/ListingHarness.cpp
        ${PROJECT_SOURCE_DIR}/tests/networking/StandinControl.cpp
        ${PROJECT_SOURCE_DIR}/tests/core/MarketDataStandin.cpp
        $<TARGET_OBJECTS:resources>)
    target_link_options(listing_harness PRIVATE -municode)
    target_link_libraries(listing_harness PRIVATE trade core Ostrane::curl)
    if(EXISTS ${PROJECT_SOURCE_DIR}/tests/gui/CMakeLists.txt)
        add_test(NAME gui.listing
            COMMAND ${OSTRANE_PYTHON3} -B ${PROJECT_SOURCE_DIR}/tests/standin/run_with.py --webservice --marketdata --
                ${OSTRANE_PYTHON3} -B ${CMAKE_CURRENT_LIST_DIR}/test_listing_gui.py
                --probe $<TARGET_FILE:gui_probe> --harness $<TARGET_FILE:listing_harness>
                --artifacts ${CMAKE_BINARY_DIR}/artifacts/gui)
        set_tests_properties(gui.listing PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 400 RUN_SERIAL TRUE)
    endif()
endif()
