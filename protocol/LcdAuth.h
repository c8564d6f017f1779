#pragma once
// The authentication handshake: a fresh random challenge goes out encrypted with the challenge
// key; the display must send it back encrypted with the answer key. Keys and vector come from
// the key file (core/KeyFile.h), never from the source.

#include <string>
#include <string_view>

#include "comm/Line.h"
#include "core/Result.h"

namespace zoptra {

// The whole handshake; opens if needed, closes after. "OK"; "Check failed !";
// "Check failed : Time out !"; the open text; or, before anything is sent, a text naming the
// key file and what is wrong with it.
bool LcdCheckDevice(Line& line, std::u16string& errText);
// The same; keyFileWarning gets the key file's warning (a file that group or others may read:
// its name and the advice, never a key), empty when there is none, so that the front end can
// show it to the operator. The warning also goes to the protocol log.
bool LcdCheckDevice(Line& line, std::u16string& errText, std::u16string& keyFileWarning);

// length characters drawn uniformly and independently from the alphabet upper-case letters
// (upperCase), lower-case letters (lowerCase), digits (digits), in that order, with a
// cryptographically secure generator. Empty alphabet, length below 1, or a failing generator:
// empty text.
std::string MakeRandomString(int length, bool lowerCase, bool digits, bool upperCase);

// AES-CBC of data (last block filled up with 00 bytes) with the key made of keyText's first
// 16/24/32 bytes (keySize 0/1/2, 00-filled when shorter) and the 16-byte vector; the ciphertext
// as upper-case hexadecimal.
Result<std::string> AesEncryptToHex(std::string_view data, std::string_view keyText,
                                    std::string_view vector, int keySize);

// The reverse; no padding is removed. A non-hex character fails with "Error: not a Hex String".
Result<std::string> AesDecryptFromHex(std::string_view hex, std::string_view keyText,
                                      std::string_view vector, int keySize);

// The first count bytes of data as upper-case hexadecimal, two digits per byte.
std::string BytesToHexAes(std::string_view data, std::size_t count);

}  // namespace zoptra
