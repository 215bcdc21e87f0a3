# The application end to end with its page scripts: fill, Generar, the sealed
# file, the copy, Modificar and Generar again.
add_executable(app_end_to_end_tests end_to_end_test.cpp gui_support.cpp)
target_link_libraries(app_end_to_end_tests PRIVATE vordex_app vordex_flows_testsupport vordex_testsupport Qt6::Test)
add_test(NAME app_end_to_end_tests COMMAND app_end_to_end_tests)
set_tests_properties(app_end_to_end_tests PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1"
  TIMEOUT 900)
