# The folders stand in on the file attributes of src/files (their errors); they are built once those are.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/../files/FileAttributes.cpp)
  target_sources(standin_macos PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Folders.cpp
  )
  target_link_libraries(standin_macos PRIVATE ${CMAKE_DL_LIBS})
endif()
