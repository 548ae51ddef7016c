// ASCIITable: the byte-to-unit and unit-to-byte tables of the ASCII encoding.
#pragma once

#include "UnitBlocks.h"
#include "core/GTypes.h"

namespace ASCIITable {

// The unit of an ASCII byte: 7 to 127 stand for themselves; 0 means "no character" (so the byte 0 has
// none either).
inline u16 ToUnit(u8 inByte) { return inByte >= 7 && inByte <= 127 ? inByte : 0; }

// The byte of a UTF-16 unit: 7 to 127 give themselves; 0 means "no byte".
inline u8 FromUnit(u16 inUnit) { return inUnit >= 7 && inUnit <= 127 ? static_cast<u8>(inUnit) : 0; }

// The bytes and units that stand for themselves: 7 to 127.
constexpr UnitBlocks::Range kPlain{7, 120};

}  // namespace ASCIITable
