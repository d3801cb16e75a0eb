/*
 * Looks a code up in a small fixed table, from the front, and returns a view of a literal, which
 * stays valid after the call.
 */
#include "fileops/mended_messages.h"

#include <array>
#include <utility>

namespace sidewise {

namespace {

// The size is part of the type: an eleventh pair does not compile until the 10 is raised.
constexpr std::array<std::pair<MessageCode, std::string_view>, 10> kMendedTexts{{
    {code::kSameFile, "SOURCE AND TARGET ARE ONE FILE"},
    {code::kDiskFull, "DISK FULL"},
    {code::kFileTooLarge, "FILE TOO LARGE FOR TARGET"},
    {code::kSourceChanged, "SOURCE CHANGED, NOT DELETED"},
    {code::kDirectoryNotEmpty, "DIRECTORY NOT EMPTY"},
    {code::kTargetIsDirectory, "TARGET IS A DIRECTORY"},
    {code::kTooManySymbolicLinks, "TOO MANY SYMBOLIC LINKS"},
    {code::kChangedSinceListed, "FILE CHANGED SINCE LISTED"},
    {code::kFileTooLargeToEdit, "FILE TOO LARGE TO EDIT"},
    {code::kInvalidName, "NOT A VALID FILE NAME"},
}};

}  // namespace

std::string_view MendedMessageText(MessageCode code) {
  for (const auto& [number, text] : kMendedTexts) {
    if (number == code) return text;
  }
  return {};
}

}  // namespace sidewise
