// Classes made at run time: a name registry, instance variables laid out by alignment, and methods.
#include "standin/ObjectRuntime.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "standin/MainThread.h"

namespace standin {

// A class under construction or registered. AddIvar refuses once mRegistered is set, but AddMethod
// still accepts new selectors.
struct RuntimeClass {
  std::string mName;
  RuntimeClass* mSuperclass = nullptr;
  bool mRegistered = false;
  struct Ivar {
    std::string mName;
    size_t mOffset;
  };
  std::vector<Ivar> mIvars;
  std::map<std::string, RuntimeMethod> mMethods;
  size_t mInstanceSize = 0;
  // Starts at max_align_t and only grows, as ivars with a larger alignment are added.
  size_t mInstanceAlignment = alignof(std::max_align_t);
};

struct RuntimeObject {
  RuntimeClass* mClass;
  unsigned char* mStorage;
};

namespace {

std::mutex sMutex;

// Every class by name, made or being made; the root class comes first.
std::map<std::string, RuntimeClass*>& Classes() {
  // The map is made on first use and never freed; it starts with the registered root class
  // NSObject.
  static std::map<std::string, RuntimeClass*>* sClasses = [] {
    auto* classes = new std::map<std::string, RuntimeClass*>;
    auto* root = new RuntimeClass;
    root->mName = "NSObject";
    root->mRegistered = true;
    (*classes)[root->mName] = root;
    return classes;
  }();
  return *sClasses;
}

// Walks from the class up through its superclasses, so a method in a subclass hides one with the
// same selector higher up; nullptr when no class has it.
RuntimeMethod FindMethod(const RuntimeClass* inClass, const std::string& inSelector) {
  for (; inClass != nullptr; inClass = inClass->mSuperclass) {
    auto found = inClass->mMethods.find(inSelector);
    if (found != inClass->mMethods.end())
      return found->second;
  }
  return nullptr;
}

struct MethodCall {
  RuntimeMethod mMethod;
  RuntimeObject* mObject;
};

void CallMethod(void* inCall) {
  auto* call = static_cast<MethodCall*>(inCall);
  call->mMethod(call->mObject);
}

}  // namespace

RuntimeClass* ClassFromString(const char* inName) {
  std::lock_guard<std::mutex> lock(sMutex);
  auto found = Classes().find(inName);
  // A name taken by AllocateClassPair stays invisible here until RegisterClassPair is called.
  return found != Classes().end() && found->second->mRegistered ? found->second : nullptr;
}

RuntimeClass* AllocateClassPair(RuntimeClass* inSuperclass, const char* inName) {
  std::lock_guard<std::mutex> lock(sMutex);
  // Fails on a null superclass or on any name already in the map, registered or not.
  if (inSuperclass == nullptr || Classes().count(inName) != 0)
    return nullptr;
  auto* made = new RuntimeClass;
  made->mName = inName;
  made->mSuperclass = inSuperclass;
  // The new class starts with the superclass's ivars at the same offsets, so its own ivars are
  // placed after them.
  made->mIvars = inSuperclass->mIvars;
  made->mInstanceSize = inSuperclass->mInstanceSize;
  Classes()[made->mName] = made;
  return made;
}

bool AddIvar(RuntimeClass* inClass, const char* inName, size_t inSize, uint8_t inAlignmentLog2, const char* inTypes) {
  std::lock_guard<std::mutex> lock(sMutex);
  if (inClass->mRegistered || inAlignmentLog2 > 12)
    return false;
  for (const auto& ivar : inClass->mIvars)
    if (ivar.mName == inName)
      return false;
  size_t alignment = size_t{1} << inAlignmentLog2;
  // Rounds the current size up to the alignment: size 5 with log2 3 gives alignment 8, offset 8,
  // and a new size of 8 + inSize.
  size_t offset = (inClass->mInstanceSize + alignment - 1) & ~(alignment - 1);
  inClass->mIvars.push_back({inName, offset});
  inClass->mInstanceSize = offset + inSize;
  if (alignment > inClass->mInstanceAlignment)
    inClass->mInstanceAlignment = alignment;
  return true;
}

bool AddMethod(RuntimeClass* inClass, const char* inSelector, RuntimeMethod inMethod, const char* inTypes) {
  std::lock_guard<std::mutex> lock(sMutex);
  // False when this class already has the selector; a selector inherited from a superclass can
  // still be overridden.
  return inClass->mMethods.emplace(inSelector, inMethod).second;
}

void RegisterClassPair(RuntimeClass* inClass) {
  std::lock_guard<std::mutex> lock(sMutex);
  inClass->mRegistered = true;
}

const char* ClassGetName(const RuntimeClass* inClass) { return inClass->mName.c_str(); }

RuntimeObject* CreateInstance(RuntimeClass* inClass) {
  auto* object = new RuntimeObject{inClass, nullptr};
  // A class without ivars still gets one zeroed byte, so the storage pointer refers to a real
  // allocation.
  size_t size = inClass->mInstanceSize == 0 ? 1 : inClass->mInstanceSize;
  object->mStorage = static_cast<unsigned char*>(::operator new(size, std::align_val_t(inClass->mInstanceAlignment)));
  std::memset(object->mStorage, 0, size);
  return object;
}

void ReleaseInstance(RuntimeObject* inObject) {
  if (inObject == nullptr)
    return;
  ::operator delete(inObject->mStorage, std::align_val_t(inObject->mClass->mInstanceAlignment));
  delete inObject;
}

void* IvarAddress(RuntimeObject* inObject, const char* inName) {
  for (const auto& ivar : inObject->mClass->mIvars)
    if (ivar.mName == inName)
      return inObject->mStorage + ivar.mOffset;
  return nullptr;
}

bool PerformSelectorOnMainThread(RuntimeObject* inObject, const char* inSelector) {
  RuntimeMethod method = nullptr;
  {
    std::lock_guard<std::mutex> lock(sMutex);
    // Only the lookup holds sMutex; the method runs after the lock is released, so a method that
    // calls back into these functions does not block on the lock.
    method = FindMethod(inObject->mClass, inSelector);
  }
  if (method == nullptr)
    return false;
  MethodCall call{method, inObject};
  // Blocks until the main thread has run the method, which keeps the stack-held call valid; on the
  // main thread the method runs directly.
  PerformOnMainThread(&CallMethod, &call);
  return true;
}

}  // namespace standin
