#pragma once

#include <QString>

// The outside program that turns a written CSV export into Windows-1252 on
// Windows ("windows1252_encoder.exe", built from src/windows1252_encoder/). The
// Windows build puts it beside the client's executable.
//
// Run it by the full path this gives, with the file's path as its only
// argument: a bare program name would also be looked up in the current folder
// and along PATH, where another program of that name could stand. It ends with
// kConverted when the file is converted, kConvertedWithReplacements when it is
// but some characters became "?" (their count on its standard output), and with
// another code, the file untouched and a line on its standard error, when it is
// not.
namespace windows1252Encoder {

inline constexpr auto kProgramName = "windows1252_encoder.exe";
inline constexpr int kConverted = 0;
inline constexpr int kConvertedWithReplacements = 3;

// The program beside the running executable.
QString programPath();

} // namespace windows1252Encoder
