// ZipCryptoKeys: the three keys of the zip format's classic (PKWARE) encryption.
#pragma once

#include <QByteArray>

#include <zlib.h>

// The key state of one encrypted entry, made from the password's bytes; each byte of the entry's data (its
// 12-byte encryption header first) is decrypted or encrypted in turn and moves the keys on. A plain value.
class ZipCryptoKeys {
public:
  // The length of the encryption header in front of an entry's data; its last byte is the check byte.
  static constexpr int kHeaderSize = 12;

  explicit ZipCryptoKeys(const QByteArray& inPassword) {
    for (char byte : inPassword)
      Update(static_cast<unsigned char>(byte));
  }

  unsigned char Decrypt(unsigned char inByte) {
    const unsigned char plain = inByte ^ KeyByte();
    Update(plain);
    return plain;
  }

  unsigned char Encrypt(unsigned char inByte) {
    const unsigned char cipher = inByte ^ KeyByte();
    Update(inByte);
    return cipher;
  }

private:
  static unsigned long Crc(unsigned long inCrc, unsigned char inByte) {
    return get_crc_table()[(inCrc ^ inByte) & 0xFF] ^ (inCrc >> 8);
  }

  unsigned char KeyByte() const {
    const unsigned temp = (static_cast<unsigned>(mKeys[2]) & 0xFFFF) | 2;
    return static_cast<unsigned char>(((temp * (temp ^ 1)) >> 8) & 0xFF);
  }

  void Update(unsigned char inPlain) {
    mKeys[0] = Crc(mKeys[0], inPlain);
    mKeys[1] = ((mKeys[1] + (mKeys[0] & 0xFF)) * 134775813UL + 1) & 0xFFFFFFFFUL;
    mKeys[2] = Crc(mKeys[2], static_cast<unsigned char>(mKeys[1] >> 24));
  }

  unsigned long mKeys[3] = {305419896UL, 591751049UL, 878082192UL};
};
