# The mailboxes and the mailbox directory share their block access.
target_sources(pplink PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GIPCBlockAccess.cpp)
