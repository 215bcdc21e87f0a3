# The flows that talk to the user (opening a declaration, declaration output,
# page copy). They sit on the declaration reader, the sealing and the page
# generators, so this target is defined after src/pages.
add_library(vordex_flows STATIC
  ${CMAKE_CURRENT_LIST_DIR}/open_flow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/declaration_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_copy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replace_file.cpp)
target_include_directories(vordex_flows PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(vordex_flows PUBLIC vordex_pages vordex_declaration vordex_seal)
