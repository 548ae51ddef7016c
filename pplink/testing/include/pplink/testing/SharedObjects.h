// Raw access to the link's POSIX shared-memory objects for tests and benchmarks: names private to a test, the
// objects' bytes and words read and written past the link, and their removal.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "core/GTypes.h"

namespace ipctest {

// A block name private to this process and test: "T" + pid + "_" + counter.
std::string MakeBlockName();

// Whether a shared-memory object of that POSIX name exists.
bool ObjectExists(const std::string& inName);
// The whole content of the object; empty when it does not exist.
std::vector<u8> ReadObject(const std::string& inName);
// Creates (or replaces) the object with exactly these bytes.
void WriteObject(const std::string& inName, const std::vector<u8>& inBytes);
// Cuts the object down (or extends it) to inSize bytes, as a careless peer may while others have it mapped.
void ResizeObject(const std::string& inName, u32 inSize);
// A u32 of the object at inOffset (host order); 0 when the object is shorter.
u32 ReadObjectWord(const std::string& inName, u32 inOffset);
// Stores a u32 into the object at inOffset (host order).
void WriteObjectWord(const std::string& inName, u32 inOffset, u32 inValue);
// The object's inode, to tell a re-created object from the old one; 0 when it does not exist.
u64 ObjectInode(const std::string& inName);
// The object's permission bits (mode & 07777); 0 when it does not exist.
u32 ObjectMode(const std::string& inName);
// The object's owner; -1 when it does not exist.
uid_t ObjectOwner(const std::string& inName);
// Gives the object to the user inUid (which needs root) and sets its permission bits to inMode.
void GiveObject(const std::string& inName, uid_t inUid, u32 inMode);

// The u32 as its four bytes in host (little-endian) order.
std::vector<u8> Bytes(u32 inValue);
// Concatenation of byte runs.
std::vector<u8> Join(std::initializer_list<std::vector<u8>> inParts);

// Removes the objects of the directory "GIPC_PP" of this platform's one session.
void RemoveDirectoryObjects();
// Removes the data and lock objects of mailbox inQueue of process inPid.
void RemoveMailboxObjects(pid_t inPid, i32 inQueue);
// The POSIX name of the data object of mailbox inQueue of process inPid.
std::string MailboxObjectName(pid_t inPid, i32 inQueue);

// The objects in /dev/shm (names without the "/") that a finished run of the system's link may have left there:
// the data and lock objects of the directory "GIPC_PP" and of the mailboxes of processes that no longer run. The
// objects of private names that other tests make meanwhile, and the mailboxes of running processes, are not
// among them. Empty when /dev/shm cannot be listed.
std::set<std::string> LeftLinkObjects();
// Those of LeftLinkObjects() that were not in inBefore and are still there after waiting up to inLimit for them
// to go: a test that runs meanwhile may make such an object for a moment (a mailbox of an owner that died, to
// see it swept away), and what a run really left stays.
std::set<std::string> LinkObjectsLeftSince(const std::set<std::string>& inBefore,
                                           std::chrono::milliseconds inLimit = std::chrono::milliseconds(5000));

}  // namespace ipctest
