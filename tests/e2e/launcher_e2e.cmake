# The launcher and the animation player end to end, on the tmux helper of
# this folder; included by its CMakeLists.txt once e2e_support exists.
add_executable(launcher_e2e_tests ${CMAKE_CURRENT_LIST_DIR}/launcher_e2e_test.cpp)
target_link_libraries(launcher_e2e_tests PRIVATE e2e_support GTest::gtest_main)
target_compile_definitions(launcher_e2e_tests PRIVATE GRILLI_GAME_DIR="${GRILLI_GAME_DIR}")
add_dependencies(launcher_e2e_tests launcher play animations helppo keski vaikea)
grilli_target_options(launcher_e2e_tests)
gtest_discover_tests(launcher_e2e_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS e2e)
