#pragma once
// The result of a file step or a refusal: 0 for success, an error number of the
// file services, or one of the program's own codes.

#include <cstdint>

namespace sidewise {

using MessageCode = std::uint16_t;

namespace code {
inline constexpr MessageCode kOk = 0;
inline constexpr MessageCode kFileNotFound = 2;
inline constexpr MessageCode kPathNotFound = 3;
inline constexpr MessageCode kTooManyOpenFiles = 4;
inline constexpr MessageCode kAccessDenied = 5;
inline constexpr MessageCode kInvalidDrive = 15;
inline constexpr MessageCode kCurrentDirectory = 16;
inline constexpr MessageCode kNotSameDevice = 17;
inline constexpr MessageCode kNoMoreFiles = 18;
inline constexpr MessageCode kReadError = 100;
inline constexpr MessageCode kWriteError = 101;
inline constexpr MessageCode kNotAssigned = 102;
inline constexpr MessageCode kWriteProtected = 150;
inline constexpr MessageCode kWriteFault = 160;
inline constexpr MessageCode kReadFault = 161;
inline constexpr MessageCode kHardwareFailure = 162;
inline constexpr MessageCode kPathsMustDiffer = 200;
inline constexpr MessageCode kDirectoryNotFound = 201;
inline constexpr MessageCode kNoFilesFound = 202;
inline constexpr MessageCode kNothingToDelete = 203;
inline constexpr MessageCode kCannotCopyDirectory = 204;
inline constexpr MessageCode kNothingToCopy = 205;
inline constexpr MessageCode kNothingToRename = 206;
inline constexpr MessageCode kPrinterNotOnline = 207;
inline constexpr MessageCode kCannotEdit = 208;
// Refusals and faults of the file operations that have a text of their own.
inline constexpr MessageCode kSameFile = 209;       // source and target are one file
inline constexpr MessageCode kDiskFull = 210;       // no space left on the target
inline constexpr MessageCode kFileTooLarge = 211;   // the target cannot hold a file that big
inline constexpr MessageCode kSourceChanged = 212;  // a moved source changed; kept
inline constexpr MessageCode kDirectoryNotEmpty = 213;    // a directory to remove holds entries
inline constexpr MessageCode kTargetIsDirectory = 214;    // a copy's target name is a directory
inline constexpr MessageCode kTooManySymbolicLinks = 215; // a loop of symbolic links on the way
inline constexpr MessageCode kChangedSinceListed = 216;   // the file is not the one listed
inline constexpr MessageCode kFileTooLargeToEdit = 217;   // more than the editor holds
inline constexpr MessageCode kInvalidName = 218;          // a new name empty, blank or with "/"
inline constexpr MessageCode kCopyStopped = 219;          // a copy's progress hook stopped it
inline constexpr MessageCode kIntoItself = 220;           // a directory would go into itself
inline constexpr MessageCode kTargetNotDirectory = 221;   // a directory's target name is no directory
inline constexpr MessageCode kSourceChangedDuringCopy = 222;  // written to while it was copied
inline constexpr MessageCode kNoTrashHere = 223;  // no trash takes the file where it stands
inline constexpr MessageCode kNotOnRemoteSide = 224;   // an operation a remote side does not have yet
inline constexpr MessageCode kConnectionLost = 225;    // the remote shell's connection ended
inline constexpr MessageCode kHostNeedsGnuFind = 226;  // the host's find cannot list (no -printf)
inline constexpr MessageCode kCannotConnect = 227;     // no connection could be opened to the host
inline constexpr MessageCode kHostNeedsSha256sum = 228;  // the host has no sha256sum that takes -z
inline constexpr MessageCode kHostNeedsRsync = 229;    // a copy to or from the host needs rsync at both ends
inline constexpr MessageCode kBetweenTwoHosts = 230;   // a copy from one remote side to another
// Code used for a host error that has no meaning of its own: no text.
inline constexpr MessageCode kUnmapped = 255;
}  // namespace code

}  // namespace sidewise
