# One job's submission against POSIX message-queue and pipe round trips of the same bytes.
sendric_bench(pplink_bench_job GPPJobSenderBench.cpp ${CMAKE_CURRENT_LIST_DIR}/../tests/ReceiverSide.cpp)
if(TARGET pplink_bench_job)
  target_link_libraries(pplink_bench_job PRIVATE g::pplink rt)
  target_include_directories(pplink_bench_job PRIVATE ${PROJECT_SOURCE_DIR}/framework/core/bench
                                                      ${CMAKE_CURRENT_LIST_DIR}/../tests)
endif()
