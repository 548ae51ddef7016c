# The IPC manager, the client module, the job record and its submission.
target_sources(pplink PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GPPClientModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPPIPCManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPPJob.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPPJobSender.cpp
)
