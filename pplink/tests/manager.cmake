# The job record's text needs no shared object.
target_sources(pplink_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GPPJobTest.cpp)

# The manager, the job sender and the client module work on the system's own directory "GIPC_PP" with forked
# receivers: a program of their own whose tests run one at a time with every other test that takes that lock.
sendric_test(pplink_manager_tests
  ${CMAKE_CURRENT_LIST_DIR}/IPCTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReceiverSide.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ManagerTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPPIPCManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPPJobSenderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPPClientModuleTest.cpp
  PROPERTIES RESOURCE_LOCK GIPC_PP
)
target_link_libraries(pplink_manager_tests PRIVATE g::pplink rt)
