// GetterSetter: reading and writing one variable of the caller through a small value.
#pragma once

// Refers to a variable that outlives it (the caller's); copies refer to the same variable. No lock.
template <class T>
class GetterSetter {
public:
  explicit GetterSetter(T& ioVariable) : mVariable(&ioVariable) {}

  // The variable's value.
  T Get() const { return *mVariable; }
  // Stores inValue into the variable.
  void Set(const T& inValue) const { *mVariable = inValue; }

private:
  T* mVariable;
};
