// The user's home folder, taken the same way by every program of this tree (the framework and the stand-ins).
#pragma once

#include <string>

namespace standin {

// $HOME when it is set and not empty, else the home folder of the process's user in the password database ("/"
// when it has none). The text is returned as it is: IsAbsoluteHome says whether a program may use it.
std::string HomeFolder();
// Whether inHome begins with "/": a relative HOME names nothing a program can rely on (it depends on the folder
// the program was started in), so every program refuses it.
bool IsAbsoluteHome(const std::string& inHome);

}  // namespace standin
