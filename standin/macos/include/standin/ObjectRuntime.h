// A small object runtime: classes made at run time with instance variables and methods, looked up by name,
// and a method call performed on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace standin {

struct RuntimeClass;
struct RuntimeObject;

// A method's implementation; it receives the object it was called on.
using RuntimeMethod = void (*)(RuntimeObject* inSelf);

// The registered class of that name, else null. The root class "NSObject" always exists.
RuntimeClass* ClassFromString(const char* inName);

// Starts a new class under inSuperclass; null when the name is taken (registered or being built) or inSuperclass
// is null. Each class made lives until the process ends.
RuntimeClass* AllocateClassPair(RuntimeClass* inSuperclass, const char* inName);
// Adds an instance variable of inSize bytes aligned to 2^inAlignmentLog2 to a class not yet registered; false
// when the class is registered or already has that variable.
bool AddIvar(RuntimeClass* inClass, const char* inName, size_t inSize, uint8_t inAlignmentLog2, const char* inTypes);
// Adds a method; false when the class already has one with that selector.
bool AddMethod(RuntimeClass* inClass, const char* inSelector, RuntimeMethod inMethod, const char* inTypes);
// Makes the class visible to ClassFromString; its variables are fixed from then on.
void RegisterClassPair(RuntimeClass* inClass);
// The class's name.
const char* ClassGetName(const RuntimeClass* inClass);

// A new object of a registered class with its variables zeroed; ReleaseInstance destroys it.
RuntimeObject* CreateInstance(RuntimeClass* inClass);
void ReleaseInstance(RuntimeObject* inObject);
// The address of the object's variable of that name (of its class or a superclass), else null.
void* IvarAddress(RuntimeObject* inObject, const char* inName);

// Calls the method inSelector of the object's class (or a superclass) on the main thread and returns after it
// has run; false, calling nothing, when there is no such method.
bool PerformSelectorOnMainThread(RuntimeObject* inObject, const char* inSelector);

}  // namespace standin
