# Mailbox tests use mailboxes named after the test process, so they run in parallel with the others.
target_sources(pplink_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GIPCMessageQueueTest.cpp)

# The directory's names are fixed and system-wide: its tests are a program of their own whose tests run one at a
# time with every other test that takes the lock "GIPC_PP".
add_executable(pplink_directory_tests
  ${CMAKE_CURRENT_LIST_DIR}/IPCTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GIPCDirectoryTest.cpp
)
sendric_warnings(pplink_directory_tests)
target_link_libraries(pplink_directory_tests PRIVATE g::pplink rt GTest::gtest GTest::gmock GTest::gtest_main)
gtest_discover_tests(pplink_directory_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" RESOURCE_LOCK GIPC_PP)
